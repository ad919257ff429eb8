#include "WindowProbe.h"

#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/SysInfo.h"
#include "shell/Version.h"
#include "shell/frmAbout.h"
#include "shell/frmMessage.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace nodrava::shell {
namespace {

using testing::WindowProbe;

QByteArray utf16(const QString& text, bool withNul) {
    QByteArray b(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if (withNul) b.append(2, '\0');
    return b;
}

// Machine values by "key|name".
struct FakeStore {
    std::map<std::string, StoredValue> values;
    FakeStore() {
        setValueReader(
            [this](std::uint32_t root, const std::string& key, const std::string& name) -> std::optional<StoredValue> {
                if (root != kHKEY_LOCAL_MACHINE) return std::nullopt;
                auto it = values.find(key + "|" + name);
                if (it == values.end()) return std::nullopt;
                return it->second;
            });
    }
    ~FakeStore() { setValueReader({}); }
};

struct DesktopLog {
    std::vector<QString> opened, started;
    bool startWorks = true;
    DesktopHooks previous;
    DesktopLog() {
        previous = setDesktopHooks({[this](const QString& t) { opened.push_back(t); },
                                    [this](const QString& p) {
                                        started.push_back(p);
                                        return startWorks;
                                    },
                                    [] {}});
    }
    ~DesktopLog() { setDesktopHooks(previous); }
};

TEST(frmAbout, ShowsNameVersionFromTheBuildAndLinks) {
    DesktopLog log;
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "About Trevask Nodrava");
    EXPECT_EQ(about.lblAboutHeader()->text(), "Nodrava");
    EXPECT_EQ(about.lblVersion()->text(),
              QString("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    EXPECT_EQ(about.btnMoreInfo()->text(), "&Add. Credits");
    EXPECT_EQ(about.btnAboutSysInfo()->text(), "&System Info.");
    about.lblWebLink_Click();
    about.lblEmailLink_Click();
    EXPECT_EQ(log.opened, (std::vector<QString>{"https://www.trevask.example", "mailto:support@trevask.example"}));
}

TEST(frmAbout, CreditsAreJoinedBySingleCarriageReturns) {
    DesktopLog log;
    WindowProbe probe;
    frmAbout about;
    about.btnMoreInfo()->click();
    const std::string credits = frmAbout::creditsText();
    EXPECT_EQ(credits.rfind("Special Thanks to the following:\r\r", 0), 0u);
    EXPECT_EQ(credits.find('\n'), std::string::npos);
    EXPECT_NE(credits.find(" for MenuExtended.dll\remail: "), std::string::npos);
    EXPECT_NE(credits.find("\rweb site: "), std::string::npos);
    ASSERT_EQ(probe.messages().size(), 1u);
    EXPECT_TRUE(probe.messages()[0].startsWith("Special Thanks to the following:\n\n"));
}

TEST(GetKeyValue, ReadsTextAndNumbersLikeTheRegistry) {
    FakeStore store;
    store.values["K|withNul"] = {1, utf16("C:\\Tools", true)};
    store.values["K|withoutNul"] = {1, utf16("C:\\Tools", false)};
    store.values["K|number"] = {4, QByteArray("\x05\x01\x00\x00", 4)};
    store.values["K|binary"] = {3, QByteArray("\x01\x02", 2)};
    store.values["K|long"] = {1, utf16(QString(513, 'x'), false)};  // 1026 bytes
    const struct {
        const char* name;
        bool read;
        const char* value;
    } cases[] = {{"withNul", true, "C:\\Tools"},
                 {"withoutNul", true, "C:\\Tools"},
                 {"number", true, "261"},
                 {"binary", true, "as passed"},
                 {"long", false, ""},
                 {"missing", false, ""}};
    for (const auto& c : cases) {
        std::string value = "as passed";
        EXPECT_EQ(GetKeyValue(kHKEY_LOCAL_MACHINE, "K", c.name, value), c.read) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(StartSysInfo, StartsWhatTheStoreNamesOrSaysItCannot) {
    QTemporaryDir withProgram, withoutProgram;
    QFile exe(withProgram.filePath("MSINFO32.EXE"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    const std::string first = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH";
    const std::string second = "SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO";
    struct Case {
        const char* what;
        std::map<std::string, QString> values;
        bool startWorks;
        bool message;
    } cases[] = {
        {"no keys", {}, true, true},
        {"first key", {{first, "/opt/sysinfo"}}, true, false},
        {"first key, program fails", {{first, "/opt/sysinfo"}}, false, true},
        {"second key with the program", {{second, withProgram.path()}}, true, false},
        {"second key without it", {{second, withoutProgram.path()}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeStore store;
        for (const auto& [k, v] : c.values) store.values[k] = {1, utf16(v, true)};
        DesktopLog log;
        log.startWorks = c.startWorks;
        WindowProbe probe;
        StartSysInfo();
        if (c.message)
            EXPECT_EQ(probe.messages(), std::vector<QString>{"System Information Is Unavailable At This Time"});
        else EXPECT_TRUE(probe.messages().empty());
        if (!c.message) {
            EXPECT_EQ(log.started.size(), 1u);
        }
    }
}

}  // namespace
}  // namespace nodrava::shell
