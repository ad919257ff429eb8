#include "shell/MainMenu.h"

#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/HelpWindow.h"
#include "shell/ImageList.h"
#include "shell/frmAbout.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace nodrava::shell {

namespace {
constexpr const char* kHelpContext = "HelpContextID";

QAction* item(QMenu* menu, const char* name, const char* caption, const QKeySequence& key = {}, int context = 0) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    if (context) a->setProperty(kHelpContext, context);
    return a;
}

QMenu* menu(QWidget* parent, const char* name, const char* caption, int context = 0) {
    auto* m = new QMenu(QString::fromUtf8(caption), parent);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    if (context) m->menuAction()->setProperty(kHelpContext, context);
    return m;
}
}  // namespace

int helpContext(const QAction& a) { return a.property(kHelpContext).toInt(); }

MainMenu buildMainMenu(QMenuBar& bar) {
    MainMenu m;
    m.mnuFile = menu(&bar, "mnuFile", "&File");
    bar.addMenu(m.mnuFile);
    m.mnuExit = item(m.mnuFile, "mnuExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X));

    m.mnuReports = menu(&bar, "mnuReports", "&Reports");
    bar.addMenu(m.mnuReports);
    m.mnuRedundantLinks = menu(m.mnuReports, "mnuRedundantLinks", "&Redundant Links", 3000);
    m.mnuReports->addMenu(m.mnuRedundantLinks);
    m.mnuRendundantLinkReportLimited = item(m.mnuRedundantLinks, "mnuRendundantLinkReportLimited", "&Limited",
                                            QKeySequence(Qt::CTRL | Qt::Key_L), 6000);
    m.mnuRendundantLinkReportFull =
        item(m.mnuRedundantLinks, "mnuRendundantLinkReportFull", "&Full", QKeySequence(Qt::CTRL | Qt::Key_F), 6000);
    m.mnuRendundantLinkReportRemoveLinks = item(m.mnuRedundantLinks, "mnuRendundantLinkReportRemoveLinks",
                                                "&Remove Links", QKeySequence(Qt::CTRL | Qt::Key_R), 6000);
    m.mnuRendundantLinkReportRemoveLinks->setCheckable(true);

    m.mnuToolsTools = menu(&bar, "mnuToolsTools", "&Tools");
    bar.addMenu(m.mnuToolsTools);
    m.mnuToolsSettings = item(m.mnuToolsTools, "mnuToolsSettings", "&Settings", QKeySequence(Qt::CTRL | Qt::Key_S));

    m.mnuHelp = menu(&bar, "mnuHelp", "&Help");
    bar.addMenu(m.mnuHelp);
    m.mnuSubHelp = item(m.mnuHelp, "mnuSubHelp", "Documentation");
    m.mnuUpdate = item(m.mnuHelp, "mnuUpdate", "&Download Update", QKeySequence(Qt::CTRL | Qt::Key_D));
    m.mnuAbout = item(m.mnuHelp, "mnuAbout", "&About", QKeySequence(Qt::CTRL | Qt::Key_A));
    return m;
}

void SubClassMenuXP(MainMenu& m) {
    setLibraryCaption(*m.mnuFile->menuAction(), QStringLiteral("&File"));
    setLibraryCaption(*m.mnuExit, QStringLiteral("E&xit|#Exit"));
    setLibraryCaption(*m.mnuReports->menuAction(), QStringLiteral("&Reports"));
    setLibraryCaption(*m.mnuRedundantLinks->menuAction(), QStringLiteral("&Redundant Links|#Redundant Link Report"));
    setLibraryCaption(*m.mnuRendundantLinkReportLimited, QStringLiteral("&Limited|#Limited"));
    setLibraryCaption(*m.mnuRendundantLinkReportFull, QStringLiteral("&Full|#Full"));
    setLibraryCaption(*m.mnuToolsTools->menuAction(), QStringLiteral("&Tools"));
    setLibraryCaption(*m.mnuToolsSettings, QStringLiteral("&Settings|#Settings"));
    setLibraryCaption(*m.mnuHelp->menuAction(), QStringLiteral("&Help"));
    setLibraryCaption(*m.mnuSubHelp, QStringLiteral("Documentation|#Help"));
    setLibraryCaption(*m.mnuUpdate, QStringLiteral("&Download Update|#Get Update"));
    setLibraryCaption(*m.mnuAbout, QStringLiteral("&About|#About"));
}

QString defaultHelpFile() {
    const QDir programs(QCoreApplication::applicationDirPath());
    // Beside the program in the build tree; under share/doc once installed.
    const QString built = programs.filePath(QStringLiteral("docs/help/index.html"));
    const QString installed = programs.filePath(QStringLiteral("../share/doc/nodrava/index.html"));
    return QFileInfo::exists(built) || !QFileInfo::exists(installed) ? built : QDir::cleanPath(installed);
}

void mnuSubHelp_Click() { showHelp(); }

void mnuUpdate_Click() {
    UpdateNoticeActive = true;
    struct Reset {
        ~Reset() { UpdateNoticeActive = false; }
    } reset;
    ShowMessage("An update for your product is available for download.\r\n\r\nWould you like to go there now?", false);
}

void mnuAbout_Click() {
    frmAbout about;
    CenterForm(about);
}

}  // namespace nodrava::shell
