// The store's contract: defaults, creation of paths, enumeration, the copy
// rules, and what happens with two writers or a damaged file.

#include "TempConfig.h"
#include "profiles/Module1.h"
#include "profiles/RegistryStore.h"
#include "profiles/copyRegistry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>

namespace nodrava::profiles {
namespace {

using testing::TempConfig;

const std::string kApp = "Software\\Trevask\\Nodrava2013";

std::string text(Root root, const std::string& path, const std::string& name) {
    const auto v = Store::user().value(root, path, name);
    return v ? valueAsText(*v) : std::string("<missing>");
}

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() {
        setRegistryErrorBox([this](const std::string& t, const std::string& m) { boxes.push_back(t + "|" + m); });
    }
    ~RegistryTest() override { setRegistryErrorBox(nullptr); }
    TempConfig config;
    std::vector<std::string> boxes;
};

TEST_F(RegistryTest, ReadWriteAndDeleteSettings) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        const char* section;
        const char* name;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"missing key gives the default", [] {}, "Options", "DefaultProfile", "dflt"},
        {"missing value gives the default", [] { WriteSetting(kModuleName, "Options", "Other", "x"); }, "Options",
         "DefaultProfile", "dflt"},
        {"empty string is not the default", [] { WriteSetting(kModuleName, "Options", "DefaultProfile", ""); },
         "Options", "DefaultProfile", ""},
        {"names ignore case", [] { WriteSetting(kModuleName, "OPTIONS", "defaultprofile", "Site B"); }, "Options",
         "DefaultProfile", "Site B"},
        {"non-ASCII text and names survive",
         [] { WriteSetting(kModuleName, "Profiles\\Bürо Ä", "cbTraceField", "Text1 — ü"); }, "profiles\\BÜRО ä",
         "cbTraceField", "Text1 — ü"},
        {"deep section creates its parents", [] { WriteSetting(kModuleName, "Profiles\\A", "cbTraceField", "Text3"); },
         "Profiles\\A", "cbTraceField", "Text3"},
        {"deleted value reads as default",
         [] {
             WriteSetting(kModuleName, "Options", "DefaultProfile", "B");
             DeleteSettingValue("Options", "DEFAULTPROFILE");
         },
         "Options", "DefaultProfile", "dflt"},
        {"deleted key reads as default",
         [] {
             WriteSetting(kModuleName, "Profiles\\A", "cbTraceField", "Text3");
             DeleteSettingKey("profiles\\a");
         },
         "Profiles\\A", "cbTraceField", "dflt"},
        {"a 300-character value is kept whole",
         [] { WriteSetting(kModuleName, "Options", "Long", std::string(300, 'x')); }, "Options", "Long", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempConfig fresh;
        c.setup();
        const std::string got = ReadSetting(kModuleName, c.section, c.name, "dflt");
        EXPECT_EQ(got, c.expected ? std::string(c.expected) : std::string(300, 'x'));
    }
}

TEST_F(RegistryTest, NamesKeepTheirFirstSpelling) {
    WriteSetting(kModuleName, "Profiles\\Site A", "cbTraceField", "Text1");
    WriteSetting(kModuleName, "PROFILES\\SITE A", "CBTRACEFIELD", "Text2");
    EXPECT_EQ(Store::user().keyName(Root::CurrentUser, kApp + "\\profiles\\site a").value(),
              "HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Profiles\\Site A");
    const auto values = Store::user().values(Root::CurrentUser, kApp + "\\Profiles\\Site A").value();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "cbTraceField");
    EXPECT_EQ(valueAsText(values[0]), "Text2");
}

TEST_F(RegistryTest, DeleteSettingKeyLeavesKeysWithSubkeysAndTheAppKey) {
    WriteSetting(kModuleName, "Profiles\\A", "cbTraceField", "Text1");
    DeleteSettingKey("Profiles");  // has a subkey
    DeleteSettingKey("");          // would be the application key
    EXPECT_EQ(ReadSetting(kModuleName, "Profiles\\A", "cbTraceField", "d"), "Text1");
}

TEST_F(RegistryTest, EnumSubKeys) {
    std::vector<std::string> names{"untouched"};
    EXPECT_FALSE(EnumSubKeys(Root::CurrentUser, kApp + "\\Profiles", names)) << "missing key";
    EXPECT_EQ(names, std::vector<std::string>{"untouched"});

    Store::user().createKey(Root::CurrentUser, kApp + "\\Profiles");
    EXPECT_FALSE(EnumSubKeys(Root::CurrentUser, kApp + "\\Profiles", names)) << "no subkeys";

    for (const char* n : {"b", "Default Profile", "A", "c"})
        WriteSetting(kModuleName, std::string("Profiles\\") + n, "x", "1");
    names.clear();
    EXPECT_TRUE(EnumSubKeys(Root::CurrentUser, kApp + "\\Profiles", names));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", "Default Profile"}));
}

// The machine root comes from the system's file, which the program never writes.
TEST_F(RegistryTest, MachineRootIsReadOnlyAndComesFromTheSystemFile) {
    Store& s = Store::user();
    EXPECT_FALSE(s.keyExists(Root::LocalMachine, "Software\\X")) << "no system file: nothing there";
    config.plantMachineText("Software", "Tool", "/usr/bin/true");
    EXPECT_EQ(text(Root::LocalMachine, "software", "tool"), "/usr/bin/true");
    EXPECT_EQ(text(Root::CurrentUser, "software", "tool"), "<missing>");
    EXPECT_EQ(s.createKey(Root::LocalMachine, "Software\\X"), RegStatus::AccessDenied);
    EXPECT_EQ(s.createAndSetValue(Root::LocalMachine, "Software", "Tool", RegType::String, {}),
              RegStatus::AccessDenied);
    EXPECT_EQ(s.setValue(Root::LocalMachine, "Software", "Tool", RegType::String, {}), RegStatus::AccessDenied);
    EXPECT_FALSE(s.deleteValue(Root::LocalMachine, "Software", "Tool"));
    EXPECT_FALSE(s.deleteTree(Root::LocalMachine, "Software"));
    EXPECT_FALSE(KeyExists(Root::LocalMachine, "Software")) << "not writable, so not openable for writing";
    EXPECT_NE(SetKeyValue(Root::LocalMachine, "Software", "Tool", std::string("a"), 1), 0);
    EXPECT_EQ(text(Root::LocalMachine, "Software", "Tool"), "/usr/bin/true");
}

TEST_F(RegistryTest, SetKeyValue) {
    const std::string key = kApp + "\\T";
    EXPECT_NE(SetKeyValue(Root::CurrentUser, key, "v", std::string("a"), 1), 0) << "missing key";
    EXPECT_FALSE(KeyExists(Root::CurrentUser, key)) << "SetKeyValue never creates the key";
    Store::user().createKey(Root::CurrentUser, key);

    struct Case {
        long type;
        KeyValueData value;
        long status;
        Bytes stored;  // empty with status != 0: nothing stored
    };
    const std::vector<Case> cases = {
        {1, std::string("ab"), 0, {'a', 0, 'b', 0, 0, 0}},
        {2, std::string("%HOME%"), 0, {'%', 0, 'H', 0, 'O', 0, 'M', 0, 'E', 0, '%', 0, 0, 0}},
        {7, std::string("a\0b\0", 4), 0, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {3, Bytes{1, 2, 255}, 0, {1, 2, 255}},
        {3, std::vector<double>{1, 2.5, 254.6}, 0, {1, 2, 255}},
        {4, -2.0, 0, {0xFE, 0xFF, 0xFF, 0xFF}},
        {4, std::string("258"), 0, {2, 1, 0, 0}},
        {5, 1.0, -1, {}},
        {6, std::string("x"), -1, {}},
        {9, std::string("x"), -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Store::user().deleteValue(Root::CurrentUser, key, "v");
        EXPECT_EQ(SetKeyValue(Root::CurrentUser, key, "v", c.value, c.type), c.status);
        const auto v = Store::user().value(Root::CurrentUser, key, "v");
        if (c.status == 0) {
            ASSERT_TRUE(v);
            EXPECT_EQ(v->type, static_cast<std::uint32_t>(c.type));
            EXPECT_EQ(v->data, c.stored);
        } else {
            EXPECT_FALSE(v);
        }
    }
    EXPECT_TRUE(boxes.empty());
    // A byte array element out of range is an unexpected error: the box, and a failure status.
    EXPECT_NE(SetKeyValue(Root::CurrentUser, key, "v", std::vector<double>{300}, 3), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error 6|Overflow (SetKeyValue)");
}

// The earlier edition's key with a profile tree, the unnamed value, types 5 and
// 6, blanks around names and string data, and the other kept types.
void fillOldKey() {
    const std::string old = "Software\\Trevask\\Nodrava2011";
    Store& s = Store::user();
    auto str = [](std::string_view t) {
        Bytes d = utf8ToUtf16le(t);
        d.push_back(0);
        d.push_back(0);
        return d;
    };
    s.createAndSetValue(Root::CurrentUser, old, "", RegType::String, str("unnamed"));
    s.createAndSetValue(Root::CurrentUser, old, "  Padded  ", RegType::String, str("  spaced  "));
    s.createAndSetValue(Root::CurrentUser, old, "Big", RegType::DWordBigEndian, {0, 0, 0, 1});
    s.createAndSetValue(Root::CurrentUser, old, "Link", RegType::Link, str("x"));
    s.createAndSetValue(Root::CurrentUser, old, "Bin", RegType::Binary, {0, 1, 2});
    s.createAndSetValue(Root::CurrentUser, old, "Num", RegType::DWord, {0x10, 0, 0, 0});
    s.createAndSetValue(Root::CurrentUser, old, "Multi", RegType::MultiString, str(std::string("a\0b\0", 4)));
    s.createAndSetValue(Root::CurrentUser, old + "\\Options", "DefaultProfile", RegType::String, str("Site B"));
    for (const char* p : {"Default Profile", "Site B"})
        for (const char* n : {"cbEndingField", "cbTraceField", "cbDurationField", "cbTargetDate", "cbSecondaryField",
                              "RemoveLinks", "iRLRCountThresh", "iRLRPredThresh"})
            s.createAndSetValue(Root::CurrentUser, old + "\\Profiles\\" + p, n, RegType::String,
                                str(std::string(p) + ":" + n));
    s.createAndSetValue(Root::CurrentUser, old + "\\Profiles\\Site B", "Long", RegType::String,
                        str(std::string(400, 'y')));
}

TEST_F(RegistryTest, CopyKeyRecursive) {
    fillOldKey();
    EXPECT_TRUE(CopyKey(Root::CurrentUser, std::string(kEarlierAppKey), Root::CurrentUser, kApp, true));
    Store& s = Store::user();
    const auto top = s.values(Root::CurrentUser, kApp).value();
    std::vector<std::string> names;
    for (const auto& v : top) names.push_back(v.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bin", "Multi", "Num", "Padded"}));
    EXPECT_EQ(text(Root::CurrentUser, kApp, "Padded"), "spaced");
    EXPECT_EQ(s.value(Root::CurrentUser, kApp, "Bin")->data, (Bytes{0, 1, 2}));
    EXPECT_EQ(s.value(Root::CurrentUser, kApp, "Num")->data, (Bytes{0x10, 0, 0, 0}));
    EXPECT_EQ(s.value(Root::CurrentUser, kApp, "Multi")->data,
              s.value(Root::CurrentUser, std::string(kEarlierAppKey), "Multi")->data);
    EXPECT_EQ(text(Root::CurrentUser, kApp + "\\Options", "DefaultProfile"), "Site B");
    for (const char* p : {"Default Profile", "Site B"}) {
        EXPECT_EQ(s.values(Root::CurrentUser, kApp + "\\Profiles\\" + p)->size(), std::string(p) == "Site B" ? 9u : 8u);
        EXPECT_EQ(text(Root::CurrentUser, kApp + "\\Profiles\\" + p, "cbTraceField"), std::string(p) + ":cbTraceField");
    }
    EXPECT_EQ(text(Root::CurrentUser, kApp + "\\Profiles\\Site B", "Long"), std::string(400, 'y'));
}

TEST_F(RegistryTest, CopyKeyWithoutRecursionCreatesDirectSubkeysEmpty) {
    fillOldKey();
    EXPECT_TRUE(CopyKey(Root::CurrentUser, std::string(kEarlierAppKey), Root::CurrentUser, kApp, false));
    Store& s = Store::user();
    EXPECT_EQ(s.subKeys(Root::CurrentUser, kApp).value(), (std::vector<std::string>{"Options", "Profiles"}));
    EXPECT_TRUE(s.values(Root::CurrentUser, kApp + "\\Options")->empty());
    EXPECT_TRUE(s.subKeys(Root::CurrentUser, kApp + "\\Profiles")->empty());
    EXPECT_EQ(text(Root::CurrentUser, kApp, "Padded"), "spaced");
}

TEST_F(RegistryTest, CopyKeyFromMissingSourceLeavesDestination) {
    EXPECT_FALSE(CopyKey(Root::CurrentUser, "Software\\Nowhere", Root::CurrentUser, kApp, true));
    EXPECT_TRUE(KeyExists(Root::CurrentUser, kApp));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RegistryTest, CopyKeyKeepsDestinationValuesAndRefusesItsOwnSubtree) {
    fillOldKey();
    WriteSetting(kModuleName, "Options", "Mine", "kept");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "Old");
    EXPECT_TRUE(CopyKey(Root::CurrentUser, std::string(kEarlierAppKey), Root::CurrentUser, kApp, true));
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "Mine", "d"), "kept");
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", "d"), "Site B");
    EXPECT_FALSE(CopyKey(Root::CurrentUser, kApp, Root::CurrentUser, kApp + "\\Copy", true));
}

TEST_F(RegistryTest, SeedingRunsOnlyWhileTheKeyIsMissing) {
    fillOldKey();
    seedFromEarlierEdition();
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", "d"), "Site B");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "Mine");
    seedFromEarlierEdition();
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", "d"), "Mine");
}

TEST_F(RegistryTest, SeedingWithNothingToCopyStillCreatesTheKey) {
    seedFromEarlierEdition();
    EXPECT_TRUE(KeyExists(Root::CurrentUser, kApp));
}

TEST_F(RegistryTest, TwoProcessesWritingTheSameKeyBothSucceed) {
    const auto file = config.storeFile();
    constexpr int kWrites = 150;
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int rc = 0;
            try {
                Store store(file);  // a connection of its own, as another instance has
                for (int i = 0; i < kWrites; ++i) {
                    const std::string name = "w" + std::to_string(who) + "_" + std::to_string(i);
                    if (store.createAndSetValue(Root::CurrentUser, kApp + "\\Profiles\\Shared", name, RegType::String,
                                                utf8ToUtf16le(name)) != 0)
                        rc = 2;
                    store.createAndSetValue(Root::CurrentUser, kApp + "\\Options", "DefaultProfile", RegType::String,
                                            utf8ToUtf16le(name));
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "writer %d: %s\n", who, e.what());
                rc = 1;
            }
            ::_exit(rc);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    EXPECT_EQ(Store::user().values(Root::CurrentUser, kApp + "\\Profiles\\Shared")->size(), 2u * kWrites);
}

TEST_F(RegistryTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    std::vector<std::string> notices;
    setStoreNotice([&](const std::string& t) { notices.push_back(t); });
    std::filesystem::create_directories(config.storeFile().parent_path());
    const std::string junk = "this is not a settings database\n";
    { std::ofstream(config.storeFile()) << junk; }
    // A fresh folder name makes Store::user() open the file anew.
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", "d"), "d");
    WriteSetting(kModuleName, "Options", "DefaultProfile", "after");
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", "d"), "after");
    setStoreNotice(nullptr);

    ASSERT_EQ(notices.size(), 1u);
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(config.storeFile().parent_path()))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, junk) << "the damaged file is kept as it was";
    EXPECT_NE(notices[0].find(kept[0].string()), std::string::npos) << "the notice names where it went";
}

// Another program's database that happens to carry our version number.
TEST_F(RegistryTest, ADatabaseOfOurVersionWithOtherTablesIsSetAside) {
    std::vector<std::string> notices;
    setStoreNotice([&](const std::string& t) { notices.push_back(t); });
    std::filesystem::create_directories(config.storeFile().parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(config.storeFile().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE keys(x); PRAGMA user_version = 1;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    WriteSetting(kModuleName, "Options", "DefaultProfile", "after");
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", "d"), "after");
    setStoreNotice(nullptr);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(RegistryTest, CommittedWritesSurviveAKilledWriter) {
    const auto file = config.storeFile();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Store store(file);
        store.createAndSetValue(Root::CurrentUser, kApp + "\\Options", "DefaultProfile", RegType::String,
                                utf8ToUtf16le("committed"));
        // Dies inside an open transaction, without closing anything.
        store.transaction([&] {
            store.createAndSetValue(Root::CurrentUser, kApp + "\\Options", "DefaultProfile", RegType::String,
                                    utf8ToUtf16le("half"));
            ::_exit(0);
        });
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(ReadSetting(kModuleName, "Options", "DefaultProfile", "d"), "committed");
}

}  // namespace
}  // namespace nodrava::profiles
