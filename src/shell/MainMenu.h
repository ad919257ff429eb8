#pragma once
// The main window's menu bar: File, Reports, Tools, Help, with their
// shortcuts and help contexts, the icon decoration, and the Help commands.

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace nodrava::shell {

struct MainMenu {
    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuReports = nullptr;
    QMenu* mnuRedundantLinks = nullptr;
    QAction* mnuRendundantLinkReportLimited = nullptr;
    QAction* mnuRendundantLinkReportFull = nullptr;
    QAction* mnuRendundantLinkReportRemoveLinks = nullptr;
    QMenu* mnuToolsTools = nullptr;
    QAction* mnuToolsSettings = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuSubHelp = nullptr;
    QAction* mnuUpdate = nullptr;
    QAction* mnuAbout = nullptr;
};

// The help context stored with an item, 0 when none.
int helpContext(const QAction& item);

// The tree with its design captions; every item enabled, visible, unchecked.
MainMenu buildMainMenu(QMenuBar& bar);
// Sets the decorated captions, in menu order, so that the items show their icons.
void SubClassMenuXP(MainMenu& menu);

// Help menu commands.
void mnuSubHelp_Click();  // the user guide in the help window, at its first page
void mnuUpdate_Click();   // the update notice; its OK opens the update page
void mnuAbout_Click();

// The user guide's first page: beside the program (docs/help/index.html), or
// where it is installed (../share/doc/nodrava/index.html).
QString defaultHelpFile();

}  // namespace nodrava::shell
