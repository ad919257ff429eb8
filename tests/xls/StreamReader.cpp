#include "StreamReader.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <stdexcept>

namespace xlstest {
namespace {

struct Unref {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

Bytes readAll(GsfInput* in) {
    const auto size = static_cast<std::size_t>(gsf_input_size(in));
    Bytes out(size);
    if (size && !gsf_input_read(in, size, out.data())) throw std::runtime_error("cannot read a stream");
    return out;
}

Ref<GsfInput> open(const std::string& path) {
    gsf_init();
    GError* err = nullptr;
    Ref<GsfInput> input(gsf_input_stdio_new(path.c_str(), &err));
    if (!input) {
        const std::string why = err ? err->message : "?";
        if (err) g_error_free(err);
        throw std::runtime_error("cannot open " + path + ": " + why);
    }
    return input;
}

}  // namespace

Container readContainer(const std::string& path) {
    Ref<GsfInput> input = open(path);
    GError* err = nullptr;
    Ref<GsfInfile> ole(gsf_infile_msole_new(input.get(), &err));
    if (!ole) {
        if (err) g_error_free(err);
        throw std::runtime_error(path + " is not a compound file");
    }
    Container c;
    for (int i = 0; i < gsf_infile_num_children(ole.get()); ++i) {
        c.streams.push_back(gsf_infile_name_by_index(ole.get(), i));
        if (c.streams.back() == "Workbook") {
            Ref<GsfInput> child(gsf_infile_child_by_index(ole.get(), i));
            c.workbook = readAll(child.get());
        }
    }
    guint8 clsid[16];
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.get()), clsid)) c.classId.assign(clsid, clsid + 16);
    return c;
}

std::vector<Record> readRecords(const Bytes& s) {
    std::vector<Record> out;
    std::size_t at = 0;
    int depth = 0;
    while (at + 4 <= s.size()) {
        Record r;
        r.id = u16At(s, at);
        const unsigned len = u16At(s, at + 2);
        r.offset = at;
        if (at + 4 + len > s.size()) throw std::runtime_error("a record runs past the end of the stream");
        r.data.assign(s.begin() + at + 4, s.begin() + at + 4 + len);
        at += 4 + len;
        if (r.id == 0x0809) ++depth;
        const bool end = r.id == 0x000A;
        out.push_back(std::move(r));
        if (end && --depth == 0 && (at + 4 > s.size() || u16At(s, at) != 0x0809)) break;
    }
    return out;
}

std::string readZipMember(const std::string& path, const std::string& member) {
    Ref<GsfInput> input = open(path);
    GError* err = nullptr;
    Ref<GsfInfile> zip(gsf_infile_zip_new(input.get(), &err));
    if (!zip) {
        if (err) g_error_free(err);
        throw std::runtime_error(path + " is not a zip file");
    }
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t slash = member.find('/', from);
        parts.push_back(member.substr(from, slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    std::vector<const char*> names;
    for (const auto& p : parts) names.push_back(p.c_str());
    names.push_back(nullptr);
    Ref<GsfInput> part(gsf_infile_child_by_aname(zip.get(), names.data()));
    if (!part) throw std::runtime_error(path + " has no " + member);
    const Bytes bytes = readAll(part.get());
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace xlstest
