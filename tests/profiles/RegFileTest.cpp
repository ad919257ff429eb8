// Export files of the registry editor: round trips in both formats, a file of
// the earlier Windows edition, and malformed files that must import nothing.

#include "TempConfig.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"
#include "profiles/RegFile.h"
#include "profiles/copyRegistry.h"

#include <gtest/gtest.h>

#include <fstream>

namespace nodrava::profiles {
namespace {

using testing::TempConfig;

const std::string kApp = "Software\\Trevask\\Nodrava2013";

Bytes str(std::string_view t) {
    Bytes d = utf8ToUtf16le(t);
    d.push_back(0);
    d.push_back(0);
    return d;
}

// Every kind of value the format carries, with names and texts that need escapes.
void fillSample(Store& s) {
    const Root u = Root::CurrentUser;
    s.createAndSetValue(u, kApp + "\\Options", "DefaultProfile", RegType::String, str("Site \"B\" \\ Nord"));
    s.createAndSetValue(u, kApp + "\\Options", "", RegType::String, str("unnamed"));
    s.createAndSetValue(u, kApp + "\\Options", "Empty", RegType::String, str(""));
    s.createAndSetValue(u, kApp + "\\Profiles\\Bür Ω", "cbTraceField", RegType::String, str("Text1 – Kürzel"));
    s.createAndSetValue(u, kApp + "\\Profiles\\Bür Ω", "Long", RegType::String, str(std::string(600, 'z')));
    s.createAndSetValue(u, kApp + "\\Profiles\\Bür Ω", "Lines", RegType::String, str("a\r\nb"));
    s.createAndSetValue(u, kApp + "\\Types", "Expand", RegType::ExpandString, str("%HOME%\\x"));
    s.createAndSetValue(u, kApp + "\\Types", "Multi", RegType::MultiString, str(std::string("one\0two\0", 8)));
    s.createAndSetValue(u, kApp + "\\Types", "Bin", RegType::Binary, Bytes(100, 0xAB));
    s.createAndSetValue(u, kApp + "\\Types", "NoBytes", RegType::Binary, {});
    s.createAndSetValue(u, kApp + "\\Types", "Num", RegType::DWord, {0x78, 0x56, 0x34, 0x12});
    s.createAndSetValue(u, kApp + "\\Types", "Big", RegType::DWordBigEndian, {0, 0, 0, 1});
    s.createKey(u, kApp + "\\Empty Key");
    s.createAndSetValue(u, kApp + "\\Types", "a=\"b\\", RegType::Binary, Bytes(60, 1));  // wraps onto more lines
    s.createAndSetValue(u, kApp + "\\Types", "ends\\", RegType::String, str("C:\\"));
}

// The whole subtree as text, for comparing two stores.
std::string dump(Store& s, Root root, const std::string& path) {
    std::string out;
    out += s.keyName(root, path).value_or("<missing>") + "\n";
    for (const auto& v : s.values(root, path).value_or(std::vector<RegValue>{})) {
        out += "  " + v.name + " " + std::to_string(v.type) + ":";
        for (auto b : v.data) out += std::to_string(b) + ",";
        out += "\n";
    }
    for (const auto& k : s.subKeys(root, path).value_or(std::vector<std::string>{}))
        out += dump(s, root, path + "\\" + k);
    return out;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(RegFileTest, RoundTripInBothFormats) {
    for (const RegFormat format : {RegFormat::Version5, RegFormat::Version4}) {
        SCOPED_TRACE(format == RegFormat::Version5 ? "version 5" : "version 4");
        TempConfig from;
        fillSample(Store::user());
        if (format == RegFormat::Version4) {
            // Version 4 carries 8-bit text only: the Greek letter has to go.
            Store::user().deleteTree(Root::CurrentUser, kApp + "\\Profiles\\Bür Ω");
            Store::user().createAndSetValue(Root::CurrentUser, kApp + "\\Profiles\\Bür €", "cbTraceField",
                                            RegType::String, str("Text1 – Kürzel"));
        }
        const std::string before = dump(Store::user(), Root::CurrentUser, kApp);
        const auto file = from.dir() / "export.reg";
        exportRegFile(Store::user(), "HKEY_CURRENT_USER\\" + kApp, file, format);
        const std::string bytes = readFile(file);
        if (format == RegFormat::Version5) {
            ASSERT_GE(bytes.size(), 2u);
            EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "UTF-16 with its byte-order mark";
        } else {
            EXPECT_EQ(bytes.rfind("REGEDIT4\r\n", 0), 0u);
        }

        TempConfig to;
        const auto count = importRegFile(Store::user(), file);
        EXPECT_GE(count.values, 10u);
        EXPECT_EQ(dump(Store::user(), Root::CurrentUser, kApp), before);
    }
}

TEST(RegFileTest, Version4RefusesTextItCannotHold) {
    TempConfig config;
    fillSample(Store::user());
    EXPECT_THROW(exportRegText(Store::user(), Root::CurrentUser, kApp, RegFormat::Version4), RegFileError);
    EXPECT_THROW(exportRegText(Store::user(), Root::CurrentUser, kApp + "\\Nowhere", RegFormat::Version5),
                 RegFileError);
}

// What the earlier Windows edition's key looks like when its user exports it.
TEST(RegFileTest, EarlierEditionExportSeedsTheProfiles) {
    TempConfig config;
    const std::string file =
        "REGEDIT4\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2011]\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2011\\Options]\r\n"
        "\"DefaultProfile\"=\"Br\xFC"
        "cke\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2011\\Profiles\\Br\xFC"
        "cke]\r\n"
        "\"cbEndingField\"=\"Flag3\"\r\n"
        "\"cbTraceField\"=\"Text12\"\r\n"
        "\"cbDurationField\"=\"\"\r\n"
        "\"cbTargetDate\"=\"Baseline3 Finish\"\r\n"
        "\"cbSecondaryField\"=\"Text13\"\r\n"
        "\"RemoveLinks\"=\"-1\"\r\n"
        "\"iRLRCountThresh\"=\"100\"\r\n"
        "\"iRLRPredThresh\"=\"5\"\r\n"
        "\"Path\"=hex(2):25,54,45,4d,50,25,00\r\n"
        "\"Multi\"=hex(7):61,00,62,\\\r\n"
        "  00,00\r\n";
    importRegText(Store::user(), file);
    seedFromEarlierEdition();
    ProfileData p;
    EXPECT_EQ(p.ProfileName(), "Brücke");
    EXPECT_EQ(p.cbTraceField(), "Text12");
    EXPECT_EQ(p.cbTargetDate(), "Baseline3 Finish");
    EXPECT_EQ(p.RemoveLinks(), -1);
    EXPECT_EQ(ReadSetting(kModuleName, "Profiles\\Brücke", "Path", ""), "%TEMP%");
    EXPECT_EQ(Store::user().value(Root::CurrentUser, kApp + "\\Profiles\\Brücke", "Multi")->data,
              str(std::string("a\0b\0", 4)));
}

TEST(RegFileTest, MalformedFilesImportNothing) {
    const std::string head =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n"
        "\"ok\"=\"1\"\r\n";
    struct Case {
        std::string text;
        std::size_t line;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"REGEDIT5\r\n[HKEY_CURRENT_USER\\X]\r\n", 1, "first line"},
        {"Windows Registry Editor Version 5.00\r\n\"v\"=\"1\"\r\n", 2, "before any [key]"},
        {head + "[HKEY_CLASSES_ROOT\\X]\r\n", 5, "unknown root"},
        {head + "[HKEY_CURRENT_USER\\X\r\n", 5, "closing bracket"},
        {head + "\"v\"=\"open\r\n", 5, "closing quote"},
        {head + "\"v\"=dword:123456789\r\n", 5, "dword"},
        {head + "\"v\"=hex:0g\r\n", 5, "hexadecimal"},
        {head + "\"v\"=hex:01,\\\r\n  02 03\r\n", 5, "comma"},
        {head + "\"v\"=hex(x):00\r\n", 5, "hex(type)"},
        {head + "\"v\"=text\r\n", 5, "after ="},
        {head + "v=\"1\"\r\n", 5, "value name"},
        {head + "\"v\"=hex:01,\\\r\n", 5, "ends inside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempConfig config;
        try {
            importRegText(Store::user(), c.text);
            ADD_FAILURE() << "imported";
        } catch (const RegFileError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, "Software\\A")) << "nothing imported";
    }
}

TEST(RegFileTest, DeletionLines) {
    TempConfig config;
    WriteSetting(kModuleName, "Profiles\\Old", "cbTraceField", "Text1");
    WriteSetting(kModuleName, "Options", "Gone", "x");
    importRegText(Store::user(),
                  "Windows Registry Editor Version 5.00\r\n"
                  "[-HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Profiles]\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Options]\r\n"
                  "\"Gone\"=-\r\n");
    EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, kApp + "\\Profiles"));
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "Gone", "d"), "d");
}

// A file from anyone must not plant what the machine root names (a program to start).
TEST(RegFileTest, KeysOutsideTheUsersRootAreRefusedWhole) {
    TempConfig config;
    const std::string file =
        "Windows Registry Editor Version 5.00\r\n"
        "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Options]\r\n"
        "\"A\"=\"1\"\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
        "\"PATH\"=\"/tmp/planted\"\r\n";
    try {
        importRegText(Store::user(), file);
        ADD_FAILURE() << "imported";
    } catch (const RegFileError& e) {
        EXPECT_EQ(e.line(), 4u);
        EXPECT_NE(std::string(e.what()).find("outside HKEY_CURRENT_USER"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, kApp + "\\Options")) << "nothing imported";
    EXPECT_FALSE(Store::user().value(Root::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"));
}

// A profile key named with blanks only would be listed and then refused when chosen.
TEST(RegFileTest, ABlankProfileNameIsRefusedAsTheStoreRefusesIt) {
    TempConfig config;
    try {
        importRegText(Store::user(),
                      "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Profiles\\   ]\r\n"
                      "\"cbTraceField\"=\"Text1\"\r\n");
        ADD_FAILURE() << "imported";
    } catch (const RegFileError& e) {
        EXPECT_EQ(e.line(), 3u);
        EXPECT_NE(std::string(e.what()).find("A profile name cannot be empty"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Store::user().keyExists(Root::CurrentUser, kApp + "\\Profiles"));
}

// Old editors end lines with CR alone; the file must import as with CR LF.
TEST(RegFileTest, LineEndsOfEveryKind) {
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(eol == "\r" ? "CR" : eol == "\n" ? "LF" : "CR LF");
        TempConfig config;
        const auto n = importRegText(Store::user(), "REGEDIT4" + eol + eol + "[HKEY_CURRENT_USER\\Software\\T]" + eol +
                                                        "\"A\"=\"1\"" + eol + "\"B\"=hex:01,\\" + eol + "  02" + eol);
        EXPECT_EQ(n.keys, 1u);
        EXPECT_EQ(n.values, 2u);
        const auto b = Store::user().value(Root::CurrentUser, "Software\\T", "B");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->data, (Bytes{1, 2}));
    }
}

}  // namespace
}  // namespace nodrava::profiles
