#include "xls/CompoundFile.h"

#include "xls/Workbook.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace nodrava::xls {
namespace {

struct Unref {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};
template <class T>
using Ref = std::unique_ptr<T, Unref>;

std::string why(GsfOutput* out) {
    const GError* e = gsf_output_error(out);
    return e && e->message ? e->message : "the compound file could not be built";
}

}  // namespace

Bytes compoundFile(const Bytes& stream) {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });

    Ref<GsfOutput> sink(gsf_output_memory_new());
    Ref<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
    if (!sink || !root) throw XlsError("cannot build the workbook file: out of memory");
    // The class of an Excel 97-2003 worksheet, so the file tells what it holds.
    static const guint8 kClsid[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root.get()), kClsid);
    {
        Ref<GsfOutput> child(gsf_outfile_new_child(root.get(), "Workbook", FALSE));
        if (!child) throw XlsError("cannot build the workbook file: " + why(GSF_OUTPUT(root.get())));
        const bool written = gsf_output_write(child.get(), stream.size(), stream.data());
        const bool closed = gsf_output_close(child.get());
        if (!written || !closed) throw XlsError("cannot build the workbook file: " + why(child.get()));
    }
    if (!gsf_output_close(GSF_OUTPUT(root.get())))
        throw XlsError("cannot build the workbook file: " + why(GSF_OUTPUT(root.get())));

    const auto size = static_cast<std::size_t>(gsf_output_size(sink.get()));
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (!bytes) throw XlsError("cannot build the workbook file: it came out empty");
    return Bytes(bytes, bytes + size);
}

}  // namespace nodrava::xls
