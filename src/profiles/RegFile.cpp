#include "profiles/RegFile.h"

#include "files/SafeSave.h"
#include "host/HostError.h"
#include "host/ShownText.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <variant>

namespace nodrava::profiles {
namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

// ---- writing ---------------------------------------------------------------

std::string regQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// UTF-8 to Windows-1252; nullopt when a character has no 8-bit form.
std::optional<std::string> toCp1252(std::string_view utf8) {
    static const std::vector<unsigned> kHigh = [] {
        std::vector<unsigned> units;
        for (int b = 0x80; b < 0xA0; ++b) {
            const Bytes one = utf8ToUtf16le(cp1252ToUtf8(std::string(1, static_cast<char>(b))));
            units.push_back(one[0] | (unsigned(one[1]) << 8));
        }
        return units;
    }();
    const Bytes units = utf8ToUtf16le(utf8);
    std::string out;
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const unsigned u = units[i] | (unsigned(units[i + 1]) << 8);
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        std::size_t k = 0;
        while (k < kHigh.size() && kHigh[k] != u) ++k;
        if (k == kHigh.size()) return std::nullopt;
        out += static_cast<char>(0x80 + k);
    }
    return out;
}

void appendHex(std::string& line, std::string& out, const Bytes& data) {
    // Lines wrap before 80 columns, continued with a backslash, as the editor writes them.
    static const char* digits = "0123456789abcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::string item{digits[data[i] >> 4], digits[data[i] & 0xF]};
        if (i + 1 < data.size()) item += ',';
        if (line.size() + item.size() > 76) {
            out += line + "\\\r\n";
            line = "  ";
        }
        line += item;
    }
    out += line + "\r\n";
}

// The string data without its terminator, when it is plain text that a quoted
// string can carry; nullopt otherwise (then it goes out as hex(1)).
std::optional<std::string> plainString(const Bytes& data) {
    if (data.size() < 2 || data.size() % 2 || data[data.size() - 1] || data[data.size() - 2]) return std::nullopt;
    const std::string text = utf16leToUtf8(data.data(), data.size() - 2);
    if (text.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) return std::nullopt;
    return text;
}

std::string valueLine(const RegValue& v, RegFormat format, const std::string& keyName) {
    std::string head = v.name.empty() ? "@" : regQuoted(v.name);
    head += "=";
    auto eightBit = [&](std::string_view text) {
        const auto t = toCp1252(text);
        if (!t)
            throw RegFileError(0, "the value \"" + v.name + "\" of " + keyName +
                                      " has characters that the version-4 format cannot hold");
        return *t;
    };
    if (format == RegFormat::Version4) {
        head = v.name.empty() ? "@=" : regQuoted(eightBit(v.name)) + "=";
    }
    if (v.type == RegType::String) {
        if (const auto text = plainString(v.data)) {
            return head + regQuoted(format == RegFormat::Version4 ? eightBit(*text) : *text) + "\r\n";
        }
    }
    if (v.type == RegType::DWord && v.data.size() == 4) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x",
                      unsigned(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | unsigned(v.data[3]) << 24));
        return head + buf + "\r\n";
    }
    Bytes data = v.data;
    const bool isText = v.type == RegType::String || v.type == RegType::ExpandString || v.type == RegType::MultiString;
    if (format == RegFormat::Version4 && isText) {
        const std::string text = eightBit(utf16leToUtf8(v.data));
        data.assign(text.begin(), text.end());
    }
    std::string line = head + (v.type == RegType::Binary ? std::string("hex:") : "hex(" + [&] {
                           char buf[16];
                           std::snprintf(buf, sizeof buf, "%x", v.type);
                           return std::string(buf);
                       }() + "):");
    std::string out;
    appendHex(line, out, data);
    return out;
}

void exportTree(Store& store, Root root, const std::string& path, RegFormat format, std::string& out) {
    store.visitTree(root, path, [&](const std::string& name, const std::vector<RegValue>& values) {
        if (format == RegFormat::Version4) {
            const auto eight = toCp1252(name);
            if (!eight)
                throw RegFileError(0, "the key " + name + " has characters that the version-4 format cannot hold");
            out += "[" + *eight + "]\r\n";
        } else {
            out += "[" + name + "]\r\n";
        }
        for (const auto& v : values) out += valueLine(v, format, name);
        out += "\r\n";
    });
}

// ---- reading ---------------------------------------------------------------

struct SetOp {
    Root root;
    std::string path;
    std::optional<RegValue> value;  // none: just the key
    bool deleteValue = false;
    bool deleteKey = false;
};

std::string decodeFile(std::string_view bytes, RegFormat& format) {
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = utf16leToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        text = std::string(bytes.substr(3));
    } else {
        text = isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
    }
    const std::size_t eol = text.find_first_of("\r\n");
    const std::string first = text.substr(0, eol);
    if (first == kHeader5) format = RegFormat::Version5;
    else if (first == kHeader4) format = RegFormat::Version4;
    else
        throw RegFileError(1, "not a registry export: the first line must be \"" + std::string(kHeader5) + "\" or \"" +
                                  std::string(kHeader4) + "\"");
    return text;
}

// Reads "..." with \\ and \" escapes starting at s[i] == '"'; advances i past it.
std::string readQuoted(const std::string& s, std::size_t& i, std::size_t line) {
    std::string out;
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (s[i] == '"') {
            ++i;
            return out;
        } else {
            out += s[i];
        }
    }
    throw RegFileError(line, "a quoted text has no closing quote");
}

Bytes readHexList(std::string_view list, std::size_t line) {
    Bytes out;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t')) ++i;
    };
    skipBlanks();
    if (i == list.size()) return out;
    for (;;) {
        skipBlanks();
        std::size_t j = i;
        while (j < list.size() && std::isxdigit(static_cast<unsigned char>(list[j]))) ++j;
        if (j == i || j - i > 2)
            throw RegFileError(
                line, "expected a byte in hexadecimal (00 to ff) at \"" + std::string(list.substr(i, 12)) + "\"");
        out.push_back(static_cast<std::uint8_t>(std::stoul(std::string(list.substr(i, j - i)), nullptr, 16)));
        i = j;
        if (i < list.size() && list[i] != ',' && list[i] != ' ' && list[i] != '\t')
            throw RegFileError(
                line, "expected a byte in hexadecimal (00 to ff) at \"" + std::string(list.substr(i, 12)) + "\"");
        skipBlanks();
        if (i == list.size()) return out;
        if (list[i] != ',') throw RegFileError(line, "expected a comma between bytes");
        ++i;
    }
}

Bytes stringData(std::string_view utf8) {
    Bytes d = utf8ToUtf16le(utf8);
    d.push_back(0);
    d.push_back(0);
    return d;
}

// Whether a line is a value with hex data (only those continue onto the next
// line); the name is skipped as quoted text, so "=" or quotes inside it do not count.
bool isHexValueLine(const std::string& l) {
    std::size_t i = l.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    if (l[i] == '@') {
        ++i;
    } else if (l[i] == '"') {
        for (++i; i < l.size() && l[i] != '"'; ++i)
            if (l[i] == '\\') ++i;
        if (i >= l.size()) return false;
        ++i;
    } else {
        return false;
    }
    i = l.find_first_not_of(" \t", i);
    if (i == std::string::npos || l[i] != '=') return false;
    i = l.find_first_not_of(" \t", i + 1);
    return i != std::string::npos && l.compare(i, 3, "hex") == 0;
}

// A profile's key must carry a name the profile store accepts: one of blanks
// only would be listed and then refused when chosen.
void checkProfileName(const std::string& path, std::size_t line) {
    const auto parts = splitKeyPath(path);
    const auto profiles = splitKeyPath(appKeyPath() + "\\Profiles");
    if (parts.size() <= profiles.size()) return;
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (foldName(parts[i]) != foldName(profiles[i])) return;
    const std::string& name = parts[profiles.size()];
    if (!ProfileData::isValidName(name))
        throw RegFileError(line, "A profile name cannot be empty or contain a backslash (\\): \"" +
                                     host::shownValue(name) + "\"; nothing was imported");
}

std::vector<SetOp> parse(const std::string& text, RegFormat format) {
    // Logical lines: physical lines joined where one ends in a backslash (hex data).
    struct Line {
        std::size_t number;
        std::string text;
    };
    std::vector<Line> lines;
    {
        std::size_t number = 0;
        bool continuing = false;
        // Lines end in CR LF, LF or a lone CR (files from old editors).
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) end = text.size();
            std::string raw = text.substr(at, end - at);
            at = end;
            if (at < text.size() && text[at] == '\r') ++at;
            if (at < text.size() && text[at] == '\n') ++at;
            ++number;
            if (continuing) {
                std::size_t b = raw.find_first_not_of(" \t");
                lines.back().text += b == std::string::npos ? "" : raw.substr(b);
            } else {
                lines.push_back({number, raw});
            }
            std::string& cur = lines.back().text;
            continuing = !cur.empty() && cur.back() == '\\' && isHexValueLine(cur);
            if (continuing) cur.pop_back();
        }
        if (continuing) throw RegFileError(number, "the file ends inside a value continued with a backslash");
    }

    std::vector<SetOp> ops;
    std::optional<std::pair<Root, std::string>> key;
    bool skipKey = false;  // inside a [-KEY] section
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::size_t n = lines[k].number;
        const std::string& l = lines[k].text;
        const std::size_t b = l.find_first_not_of(" \t");
        if (b == std::string::npos || l[b] == ';') continue;
        if (l[b] == '[') {
            const std::size_t e = l.rfind(']');
            if (e == std::string::npos || e < b) throw RegFileError(n, "a key line has no closing bracket");
            std::string full = l.substr(b + 1, e - b - 1);
            const bool remove = !full.empty() && full[0] == '-';
            if (remove) full.erase(0, 1);
            try {
                key = parseFullKey(full);
            } catch (const RegFileError& err) {
                throw RegFileError(n, err.what());
            }
            checkProfileName(key->second, n);
            if (key->first != Root::CurrentUser)
                throw RegFileError(
                    n,
                    "the key " +
                        host::shownValue(rootName(key->first) + (key->second.empty() ? "" : "\\" + key->second), 200) +
                        " is outside HKEY_CURRENT_USER; only the current user's keys can be imported"
                        " and nothing was imported");
            if (remove) {
                ops.push_back({key->first, key->second, std::nullopt, false, true});
            } else {
                ops.push_back({key->first, key->second, std::nullopt, false, false});
            }
            skipKey = remove;
            continue;
        }
        if (!key) throw RegFileError(n, "a value comes before any [key] line");
        if (skipKey) throw RegFileError(n, "a value follows a key that is being deleted");

        std::size_t i = b;
        std::string name;
        if (l[i] == '@') {
            ++i;
        } else if (l[i] == '"') {
            name = readQuoted(l, i, n);
        } else {
            throw RegFileError(n, "expected a value name in quotes, or @ for the unnamed value");
        }
        while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
        if (i >= l.size() || l[i] != '=') throw RegFileError(n, "expected = after the value name");
        ++i;
        while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
        const std::string data = l.substr(i);

        RegValue v{name, RegType::String, {}};
        if (data == "-") {
            ops.push_back({key->first, key->second, v, true, false});
            continue;
        }
        if (!data.empty() && data[0] == '"') {
            std::size_t j = 0;
            const std::string s = readQuoted(data, j, n);
            if (data.find_first_not_of(" \t", j) != std::string::npos)
                throw RegFileError(n, "unexpected text after the closing quote");
            v.data = stringData(s);
        } else if (data.rfind("dword:", 0) == 0) {
            const std::string digits = data.substr(6);
            if (digits.empty() || digits.size() > 8 ||
                digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                throw RegFileError(n, "a dword needs one to eight hexadecimal digits");
            const auto u = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
            v.type = RegType::DWord;
            v.data = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                      static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        } else if (data.rfind("hex", 0) == 0) {
            std::size_t colon = data.find(':');
            if (colon == std::string::npos) throw RegFileError(n, "expected : after hex");
            const std::string kind = data.substr(3, colon - 3);
            if (kind.empty()) {
                v.type = RegType::Binary;
            } else if (kind.size() > 2 && kind.front() == '(' && kind.back() == ')' &&
                       kind.find_first_not_of("0123456789abcdefABCDEF", 1) == kind.size() - 1 && kind.size() <= 10) {
                v.type = static_cast<std::uint32_t>(std::stoul(kind.substr(1, kind.size() - 2), nullptr, 16));
            } else {
                throw RegFileError(n, "expected hex: or hex(type): with the type in hexadecimal");
            }
            v.data = readHexList(std::string_view(data).substr(colon + 1), n);
            const bool isText =
                v.type == RegType::String || v.type == RegType::ExpandString || v.type == RegType::MultiString;
            if (format == RegFormat::Version4 && isText) {
                // Version 4 writes text as 8-bit bytes; the store keeps UTF-16.
                const std::string raw(v.data.begin(), v.data.end());
                v.data = utf8ToUtf16le(isValidUtf8(raw) ? raw : cp1252ToUtf8(raw));
            }
        } else {
            throw RegFileError(n, "expected a quoted text, dword:, hex: or hex(type): after =");
        }
        ops.push_back({key->first, key->second, v, false, false});
    }
    return ops;
}

}  // namespace

std::pair<Root, std::string> parseFullKey(std::string_view fullKey) {
    const std::size_t slash = fullKey.find('\\');
    const std::string_view rootText = fullKey.substr(0, slash);
    const auto root = rootFromName(rootText);
    if (!root)
        throw RegFileError(
            0, "unknown root \"" + host::shownValue(rootText) + "\" (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE)");
    std::string path = slash == std::string_view::npos ? std::string() : std::string(fullKey.substr(slash + 1));
    return {*root, path};
}

std::string exportRegText(Store& store, Root root, std::string_view path, RegFormat format) {
    const std::string p(path);
    if (!store.keyExists(root, p))
        throw RegFileError(0, "no key " + host::shownValue(rootName(root) + (p.empty() ? "" : "\\" + p), 200));
    std::string out(format == RegFormat::Version5 ? kHeader5 : kHeader4);
    out += "\r\n\r\n";
    exportTree(store, root, p, format, out);
    return out;
}

void exportRegFile(Store& store, std::string_view fullKey, const std::filesystem::path& file, RegFormat format) {
    const auto [root, path] = parseFullKey(fullKey);
    const std::string text = exportRegText(store, root, path, format);
    std::string bytes;
    if (format == RegFormat::Version5) {
        const Bytes units = utf8ToUtf16le(text);
        bytes = "\xFF\xFE";
        bytes.append(units.begin(), units.end());
    } else {
        bytes = text;  // already 8-bit
    }
    try {
        files::saveFile(file, bytes);
    } catch (const files::SaveError& e) {
        throw RegFileError(0, "cannot write " + file.string() + ": " + e.what());
    }
}

RegImportCount importRegText(Store& store, std::string_view bytes) {
    RegFormat format = RegFormat::Version5;
    const std::string text = decodeFile(bytes, format);
    const std::vector<SetOp> ops = parse(text, format);
    RegImportCount count;
    store.transaction([&] {
        for (const SetOp& op : ops) {
            if (op.deleteKey) {
                if (store.deleteTree(op.root, op.path)) ++count.deleted;
            } else if (op.deleteValue) {
                if (store.deleteValue(op.root, op.path, op.value->name)) ++count.deleted;
            } else if (op.value) {
                if (store.createAndSetValue(op.root, op.path, op.value->name, op.value->type, op.value->data) != 0)
                    throw host::HostError(RegStatus::AccessDenied, "cannot write below " + rootName(op.root));
                ++count.values;
            } else {
                if (store.createKey(op.root, op.path) != 0)
                    throw host::HostError(RegStatus::AccessDenied, "cannot write below " + rootName(op.root));
                ++count.keys;
            }
        }
    });
    return count;
}

RegImportCount importRegFile(Store& store, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RegFileError(0, "cannot open " + file.string() + " (" + std::strerror(errno) + ")");
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return importRegText(store, bytes);
}

}  // namespace nodrava::profiles
