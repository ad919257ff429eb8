#include "WindowProbe.h"

#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/ImageList.h"
#include "shell/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace nodrava::shell {
namespace {

using testing::WindowProbe;

TEST(MainMenu, CaptionsShortcutsHelpContextsAndIcons) {
    QMenuBar bar;
    MainMenu m = buildMainMenu(bar);
    SubClassMenuXP(m);
    const struct {
        QAction* item;
        const char* caption;
        const char* shortcut;
        int context;
        bool icon;
    } cases[] = {
        {m.mnuFile->menuAction(), "&File", "", 0, false},
        {m.mnuExit, "E&xit", "Ctrl+X", 0, true},
        {m.mnuReports->menuAction(), "&Reports", "", 0, false},
        {m.mnuRedundantLinks->menuAction(), "&Redundant Links", "", 3000, true},
        {m.mnuRendundantLinkReportLimited, "&Limited", "Ctrl+L", 6000, true},
        {m.mnuRendundantLinkReportFull, "&Full", "Ctrl+F", 6000, true},
        {m.mnuRendundantLinkReportRemoveLinks, "&Remove Links", "Ctrl+R", 6000, false},
        {m.mnuToolsTools->menuAction(), "&Tools", "", 0, false},
        {m.mnuToolsSettings, "&Settings", "Ctrl+S", 0, true},
        {m.mnuHelp->menuAction(), "&Help", "", 0, false},
        {m.mnuSubHelp, "Documentation", "", 0, true},
        {m.mnuUpdate, "&Download Update", "Ctrl+D", 0, true},
        {m.mnuAbout, "&About", "Ctrl+A", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.item->text(), c.caption);
        EXPECT_EQ(c.item->shortcut().toString(), c.shortcut);
        EXPECT_EQ(helpContext(*c.item), c.context);
        EXPECT_EQ(!c.item->icon().isNull(), c.icon);
        EXPECT_TRUE(c.item->isEnabled());
        EXPECT_FALSE(c.item->isChecked());
    }
    const QList<QAction*> top = bar.actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[3]->menu(), m.mnuHelp);
}

TEST(ImageList, NineKeysPlaceholderFirst) {
    const auto& list = imlIcons();
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0].key, "none!");
    EXPECT_EQ(list[0].tag, "Please, don't remove this icon!!!");
    for (const auto& e : list) {
        EXPECT_FALSE(e.icon.isNull()) << e.key.toStdString();
        if (e.key != "none!") {
            EXPECT_EQ(e.tag, e.key);
        }
    }
    QAction a;
    setLibraryCaption(a, "&Full|#Full");
    EXPECT_EQ(a.text(), "&Full");
    EXPECT_FALSE(a.icon().isNull());
    setLibraryCaption(a, "&Full|#Unknown");
    EXPECT_TRUE(a.icon().isNull());
}

TEST(HelpMenu, UpdateNoticeIsActiveOnlyWhileShown) {
    WindowProbe probe;
    bool activeWhileShown = false;
    probe.on("frmMessage", [&](QDialog& w) {
        activeWhileShown = UpdateNoticeActive;
        w.close();
    });
    mnuUpdate_Click();
    EXPECT_TRUE(activeWhileShown);
    EXPECT_FALSE(UpdateNoticeActive);
    EXPECT_EQ(probe.messages(), std::vector<QString>{"An update for your product is available for download.\n\n"
                                                     "Would you like to go there now?"});
}

TEST(HelpMenu, AboutOpensCentred) {
    WindowProbe probe;
    mnuAbout_Click();
    ASSERT_EQ(probe.names(), std::vector<QString>{"frmAbout"});
    EXPECT_EQ(probe.seen()[0].caption, "About Trevask Nodrava");
}

}  // namespace
}  // namespace nodrava::shell
