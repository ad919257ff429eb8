// The guide in the program's own help window: contents, search, the page of
// the window in front, and closing with the main window.
#include "shell/Global.h"
#include "shell/HelpWindow.h"
#include "shell/MainMenu.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace nodrava::shell {
namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override { HelpFile = NODRAVA_SOURCE_DIR "/docs/help/index.html"; }
    void TearDown() override {
        closeHelpWindows();
        QApplication::processEvents();
        HelpFile.clear();
    }
};

TEST_F(HelpWindowTest, DocumentationOpensTheGuideWithItsContentsAndSearch) {
    mnuSubHelp_Click();
    HelpWindow* help = openHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentPage(), "index.html");
    EXPECT_TRUE(help->browser()->toPlainText().contains("Nodrava"));
    // Every page is in the contents, its sections under it.
    QStringList pages;
    for (int i = 0; i < help->contents()->topLevelItemCount(); ++i)
        pages << help->contents()->topLevelItem(i)->data(0, Qt::UserRole).toString();
    EXPECT_TRUE(pages.contains("commands.html"));
    EXPECT_TRUE(pages.contains("windows.html"));
    QTreeWidgetItem* commands = help->contents()->topLevelItem(static_cast<int>(pages.indexOf("commands.html")));
    EXPECT_GT(commands->childCount(), 0);
    emit help->contents()->itemActivated(commands, 0);
    EXPECT_EQ(help->currentPage(), "commands.html");

    // The search lists the pages holding every word and shows the first of them.
    EXPECT_GT(help->search("Append trace"), 0);
    EXPECT_TRUE(help->browser()->toPlainText().contains("Append", Qt::CaseInsensitive));
    EXPECT_TRUE(help->browser()->textCursor().hasSelection());
    EXPECT_EQ(help->search("qwertyuiop"), 0);
    EXPECT_EQ(help->results()->count(), 1);  // the line saying so

    // One window: asking again shows the same one.
    EXPECT_EQ(showHelp("windows.html"), help);
    EXPECT_EQ(help->currentPage(), "windows.html");
}

TEST_F(HelpWindowTest, HelpOnThisWindowOpensThePageOfTheWindowInFront) {
    QDialog about;
    about.setObjectName("frmAbout");
    about.show();
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    installHelpKey();
    QTest::keyClick(&about, Qt::Key_F1);
    HelpWindow* help = openHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentPage(), "windows.html");
    // It belongs to the window that asked, so a modal window does not block it.
    EXPECT_EQ(help->parentWidget(), &about);

    QDialog main;
    main.setObjectName("frmMain");
    EXPECT_EQ(helpPageFor(&main), "commands.html");
    QWidget unknown;
    EXPECT_EQ(helpPageFor(&unknown), "index.html");
}

TEST_F(HelpWindowTest, AGuideThatIsNotThereSaysSo) {
    HelpFile = "/nonexistent/guide/index.html";
    HelpWindow* help = showHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->toPlainText().contains("Page not found"));
}

}  // namespace
}  // namespace nodrava::shell
