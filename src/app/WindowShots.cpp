// nodrava-window-shots OUT-DIR [FILE.xml]
// Renders each of the system's windows (and the settings window) offscreen into OUT-DIR as PNG files,
// over the built-in host with the schedule given.
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "host/BuiltinHost.h"
#include "profilewindows/frmSettings.h"
#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/HelpWindow.h"
#include "shell/MainMenu.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using namespace nodrava;

QString g_dir;

bool save(QWidget& w, const QString& name) {
    const QString path = QDir(g_dir).filePath(name + QStringLiteral(".png"));
    const bool ok = w.grab().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool g_ok = true;

// Every window is shown, drawn into its file under its own name and closed.
void shoot(QDialog& w) {
    w.show();
    QApplication::processEvents();
    g_ok = save(w, w.objectName()) && g_ok;
    if (auto* main = dynamic_cast<app::frmMain*>(&w)) {
        QMenu* help = main->menus().mnuHelp;
        help->adjustSize();
        g_ok = save(*help, QStringLiteral("frmMain-help-menu")) && g_ok;
    }
    w.close();
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures show a first start: default profile, nothing of the user's settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication qapp(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: nodrava-window-shots OUT-DIR [FILE.xml]\n");
        return 2;
    }
    g_dir = args.at(0);
    if (!QDir().mkpath(g_dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(g_dir));
        return 1;
    }
    host::BuiltinApplication host;
    try {
        if (args.size() == 2) host.openFile(args.at(1).toStdString());
        else host.newProject();
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    shell::setHostApplication(&host);
    shell::setDesktopHooks({[](const QString&) {}, [](const QString&) { return false; }, [] {}});
    shell::setPresenter(shoot);

    {
        app::frmSplash splash(host);
        splash.SplashTimer()->stop();
        shell::CenterForm(splash);
    }
    {
        app::frmMain main(host);
        // The list as a planner sees it after Retrieve on the example, whose
        // major events carry their codes in Text1.
        if (args.size() == 2) {
            main.state().EndingFieldName = "Text1";
            main.state().TraceFieldName = "Text2";
            main.btnRetrieve()->click();
        }
        shell::CenterForm(main);
    }
    {
        profiles::frmSettings settings;
        shell::CenterForm(settings);
    }
    shell::ShowMessage("This tool cannot be utilized without a valid schedule loaded.", false);
    host.setStatusBar("Trace back in progress");
    shell::ReportError("0", "13-Type mismatch", "btnTraceOneWay_Click", "frmMain");
    host.setStatusBar("");
    shell::mnuAbout_Click();
    // The guide in its own window, at the page of the schedule window.
    shell::HelpFile = shell::defaultHelpFile().toStdString();
    if (shell::HelpWindow* help = shell::showHelp(QStringLiteral("host.html"))) {
        QApplication::processEvents();
        g_ok = save(*help, QStringLiteral("HelpWindow")) && g_ok;
        help->close();
    }
    return g_ok ? 0 : 1;
}
