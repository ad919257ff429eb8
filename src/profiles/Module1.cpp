#include "profiles/Module1.h"

#include "host/HostError.h"

namespace nodrava::profiles {
namespace {

std::string sectionPath(std::string_view app, std::string_view section) {
    return appKeyPath(app) + "\\" + std::string(section);
}

Bytes stringData(std::string_view text) {
    Bytes data = utf8ToUtf16le(text);
    data.push_back(0);
    data.push_back(0);
    return data;
}

}  // namespace

std::string appKeyPath(std::string_view app) { return std::string(kAppKeyPrefix) + std::string(app); }

std::string valueAsText(const RegValue& value) {
    const Bytes& d = value.data;
    if (value.type == RegType::DWord || value.type == RegType::DWordBigEndian) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4 && i < d.size(); ++i) {
            const std::size_t shift = value.type == RegType::DWord ? 8 * i : 8 * (3 - i);
            v |= std::uint32_t{d[i]} << shift;
        }
        return std::to_string(v);
    }
    std::size_t size = d.size() & ~std::size_t{1};
    // Only a real terminator is dropped: data written without one keeps its last character.
    if (size >= 2 && d[size - 1] == 0 && d[size - 2] == 0) size -= 2;
    return utf16leToUtf8(d.data(), size);
}

void WriteSetting(std::string_view app, std::string_view section, std::string_view name, std::string_view text) {
    Store::user().createAndSetValue(Root::CurrentUser, sectionPath(app, section), name, RegType::String,
                                    stringData(text));
}

std::string ReadSetting(std::string_view app, std::string_view section, std::string_view name, std::string_view def) {
    try {
        const auto v = Store::user().value(Root::CurrentUser, sectionPath(app, section), name);
        return v ? valueAsText(*v) : std::string(def);
    } catch (const host::HostError&) {
        return std::string(def);  // an unreadable store reads as an empty one
    }
}

void DeleteSettingValue(std::string_view section, std::string_view name) {
    Store::user().deleteValue(Root::CurrentUser, sectionPath(kModuleName, section), name);
}

void DeleteSettingKey(std::string_view path) {
    if (splitKeyPath(path).empty()) return;  // never the application key itself
    Store::user().deleteKey(Root::CurrentUser, sectionPath(kModuleName, path));
}

bool EnumSubKeys(Root root, std::string_view path, std::vector<std::string>& names) {
    std::optional<std::vector<std::string>> found;
    try {
        found = Store::user().subKeys(root, path);
    } catch (const host::HostError&) {
        return false;
    }
    if (!found) return false;
    for (std::size_t i = 0; i < found->size(); ++i) {
        if (names.size() < i + 1) names.resize(i + 1);
        names[i] = (*found)[i];
    }
    return !found->empty();
}

}  // namespace nodrava::profiles
