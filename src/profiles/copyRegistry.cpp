#include "profiles/copyRegistry.h"

#include "host/HostError.h"
#include "host/Vb.h"
#include "profiles/Module1.h"

#include <iostream>
#include <sstream>

namespace nodrava::profiles {
namespace {

using host::HostError;

RegistryErrorBox& errorBox() {
    static RegistryErrorBox box;
    return box;
}

void showErrorBox(long number, const std::string& description, const char* routine) {
    const std::string title = "Error " + std::to_string(number);
    const std::string text = description + " (" + routine + ")";
    if (errorBox()) errorBox()(title, text);
    else std::cerr << title << ": " << text << "\n";
}

Bytes withNul(std::string_view text) {
    Bytes data = utf8ToUtf16le(text);
    data.push_back(0);
    data.push_back(0);
    return data;
}

std::string numberText(double v) {
    std::ostringstream s;
    s.precision(15);
    s << v;
    return s.str();
}

[[noreturn]] void typeMismatch() { throw HostError(host::HostErrorCode::TypeMismatch, "Type mismatch"); }

Bytes encode(const KeyValueData& value, long type) {
    switch (type) {
        case RegType::String:
        case RegType::ExpandString:
        case RegType::MultiString:
            if (const auto* s = std::get_if<std::string>(&value)) return withNul(*s);
            if (const auto* d = std::get_if<double>(&value)) return withNul(numberText(*d));
            if (const auto* b = std::get_if<Bytes>(&value)) return withNul(utf16leToUtf8(*b));
            typeMismatch();
        case RegType::Binary: {
            if (const auto* b = std::get_if<Bytes>(&value)) return *b;
            const auto* arr = std::get_if<std::vector<double>>(&value);
            if (!arr) typeMismatch();
            Bytes out;
            for (const double e : *arr) {
                const double r = host::vb::roundHalfEven(e);
                if (!(r >= 0 && r <= 255)) throw HostError(host::HostErrorCode::Overflow, "Overflow");
                out.push_back(static_cast<std::uint8_t>(r));
            }
            return out;
        }
        case RegType::DWord: {
            std::int32_t v = 0;
            if (const auto* d = std::get_if<double>(&value)) v = host::vb::cLng(*d);
            else if (const auto* s = std::get_if<std::string>(&value)) v = host::vb::cLng(*s);
            else typeMismatch();
            const auto u = static_cast<std::uint32_t>(v);
            return Bytes{static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                         static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        }
        default: return {};
    }
}

// Whether dest lies at or below source: a recursive copy there would never end.
bool isWithin(Root sourceRoot, std::string_view source, Root destRoot, std::string_view dest) {
    if (sourceRoot != destRoot) return false;
    const auto s = splitKeyPath(source);
    const auto d = splitKeyPath(dest);
    if (d.size() < s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (foldName(s[i]) != foldName(d[i])) return false;
    return true;
}

std::string joinPath(std::string_view a, std::string_view b) { return std::string(a) + "\\" + std::string(b); }

bool copyKey(Root sourceRoot, std::string_view sourcePath, Root destRoot, std::string_view destPath, bool recursive) {
    Store& store = Store::user();
    store.createKey(destRoot, destPath);
    if (!KeyExists(destRoot, destPath)) return false;
    if (!store.keyExists(sourceRoot, sourcePath, true)) return false;
    if (recursive && isWithin(sourceRoot, sourcePath, destRoot, destPath)) return false;

    bool ok = true;
    for (const RegValue& v : store.values(sourceRoot, sourcePath).value_or(std::vector<RegValue>{})) {
        const std::string name = host::vb::trim(v.name);
        if (name.empty()) continue;  // the key's unnamed default value
        long status = 0;
        switch (v.type) {
            case RegType::String:
            case RegType::ExpandString:
            case RegType::MultiString:
                status = SetKeyValue(destRoot, destPath, name, host::vb::trim(valueAsText(v)), v.type);
                break;
            case RegType::Binary: status = SetKeyValue(destRoot, destPath, name, v.data, v.type); break;
            case RegType::DWord: {
                Bytes d = v.data;
                d.resize(4, 0);
                const std::int32_t n = static_cast<std::int32_t>(std::uint32_t{d[0]} | std::uint32_t{d[1]} << 8 |
                                                                 std::uint32_t{d[2]} << 16 | std::uint32_t{d[3]} << 24);
                status = SetKeyValue(destRoot, destPath, name, static_cast<double>(n), v.type);
                break;
            }
            default: continue;  // big-endian numbers, links and unknown types are not copied
        }
        if (status != 0) ok = false;
    }

    for (const std::string& raw : store.subKeys(sourceRoot, sourcePath).value_or(std::vector<std::string>{})) {
        const std::string name = host::vb::trim(raw);
        if (name.empty()) continue;
        store.createKey(destRoot, joinPath(destPath, name));
        if (recursive &&
            !CopyKey(sourceRoot, joinPath(sourcePath, name), destRoot, joinPath(destPath, name), recursive))
            ok = false;
    }
    return ok;
}

}  // namespace

void setRegistryErrorBox(RegistryErrorBox box) { errorBox() = std::move(box); }

bool KeyExists(Root root, std::string_view path) {
    try {
        return Store::user().keyExists(root, path, true);
    } catch (const HostError& e) {
        showErrorBox(e.number(), e.text(), "KeyExists");
        return false;
    }
}

bool CopyKey(Root sourceRoot, std::string_view sourcePath, Root destRoot, std::string_view destPath, bool recursive) {
    try {
        return copyKey(sourceRoot, sourcePath, destRoot, destPath, recursive);
    } catch (const HostError& e) {
        showErrorBox(e.number(), e.text(), "CopyKey");
        return false;
    }
}

long SetKeyValue(Root root, std::string_view path, std::string_view name, const KeyValueData& value, long type) {
    try {
        switch (type) {
            case RegType::String:
            case RegType::ExpandString:
            case RegType::MultiString:
            case RegType::Binary:
            case RegType::DWord: break;
            default: return -1;
        }
        return Store::user().setValue(root, path, name, static_cast<std::uint32_t>(type), encode(value, type));
    } catch (const HostError& e) {
        showErrorBox(e.number(), e.text(), "SetKeyValue");
        // Never report a value that was not written as written.
        return e.number() != 0 ? e.number() : -1;
    }
}

void seedFromEarlierEdition() {
    const std::string key = appKeyPath();
    if (!KeyExists(Root::CurrentUser, key)) CopyKey(Root::CurrentUser, kEarlierAppKey, Root::CurrentUser, key, true);
}

}  // namespace nodrava::profiles
