#include "xls/Workbook.h"

#include "xls/Biff8Writer.h"
#include "xls/CompoundFile.h"
#include "xls/Utf16.h"

#include "files/SafeSave.h"

namespace nodrava::xls {
namespace {

char16_t foldName(char16_t u) { return u >= u'a' && u <= u'z' ? u - 0x20 : u; }

bool sameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldName(a[i]) != foldName(b[i])) return false;
    return true;
}

}  // namespace

Sheet& Workbook::addSheet(std::string name) {
    const std::u16string units = toUtf16(name);
    if (units.empty() || units.size() > 31) throw XlsError("a sheet name has 1 to 31 characters: \"" + name + "\"");
    if (units.find_first_of(u":\\/?*[]") != std::u16string::npos)
        throw XlsError("a sheet name cannot hold any of : \\ / ? * [ ]: \"" + name + "\"");
    if (units.front() == u'\'' || units.back() == u'\'')
        throw XlsError("a sheet name cannot begin or end with an apostrophe: \"" + name + "\"");
    for (const auto& sheet : sheets_)
        if (sameName(toUtf16(sheet->name()), units))
            throw XlsError("the workbook already has a sheet \"" + name + "\"");
    sheets_.push_back(std::make_unique<Sheet>(std::move(name)));
    return *sheets_.back();
}

void Workbook::save(const std::string& path) const {
    if (path.empty()) throw XlsError("cannot save the workbook: no file name was given");
    const Bytes file = compoundFile(biff8Stream(*this));
    try {
        files::saveFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    } catch (const files::SaveError& e) {
        throw XlsError("cannot save the workbook " + path + ": " + e.what() +
                       (e.targetTouched() ? "" : "; the file was not changed"));
    }
}

}  // namespace nodrava::xls
