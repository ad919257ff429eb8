// nodrava [FILE.xml]            open the host window, with the schedule when given
// nodrava --screenshot DIR [--colour-codes FIELD | --colour-slack FIELD] FILE
//                               render the host window offscreen into DIR and quit;
//                               with a colouring, only the Gantt chart coloured by FIELD
#include "hostapp/GanttChart.h"
#include "hostapp/HostWindow.h"
#include "hostapp/NodravaLauncher.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

#include <cstdio>

using nodrava::hostapp::HostWindow;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: nodrava [FILE.xml]\n"
                 "       nodrava --screenshot DIR [--colour-codes FIELD | --colour-slack FIELD] [FILE.xml]\n");
    return 2;
}

bool grabTo(QWidget& widget, const QString& path) {
    const bool ok = widget.grab().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The host window in its two views, and with a narrower zoom, as PNG files.
int screenshots(HostWindow& window, const QString& dir) {
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return 1;
    }
    window.show();
    QApplication::processEvents();
    bool ok = grabTo(window, QDir(dir).filePath("host-gantt-chart.png"));
    window.setCurrentView(HostWindow::kSheetView);
    QApplication::processEvents();
    ok = grabTo(window, QDir(dir).filePath("host-task-sheet.png")) && ok;
    window.setCurrentView(HostWindow::kGanttView);
    // View > Columns, built as when it opens, and its Text fields.
    QMenu* columns = window.columnsMenu();
    emit columns->aboutToShow();
    columns->adjustSize();
    ok = grabTo(*columns, QDir(dir).filePath("host-columns-menu.png")) && ok;
    for (QAction* a : columns->actions())
        if (a->menu() && a->text() == QLatin1String("Text")) {
            a->menu()->adjustSize();
            ok = grabTo(*a->menu(), QDir(dir).filePath("host-columns-text.png")) && ok;
        }
    return ok ? 0 : 1;
}

// The Gantt chart coloured by a field, its column beside the names.
int colouredShot(HostWindow& window, const QString& dir, nodrava::hostapp::BarColouring::Mode mode,
                 const QString& field) {
    const auto id = window.host().fieldNameToFieldConstant(field.toStdString());
    window.insertColumn(field, 2);
    window.chart()->setColouring({mode, id});
    window.show();
    QApplication::processEvents();
    const QString name =
        mode == nodrava::hostapp::BarColouring::ByCode ? "host-colour-codes.png" : "host-colour-slack.png";
    return grabTo(window, QDir(dir).filePath(name)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Trevask"));
    QApplication::setApplicationName(QStringLiteral("Nodrava"));

    QStringList args = QApplication::arguments().mid(1);
    QString screenshotDir;
    if (!args.isEmpty() && args.first() == QLatin1String("--screenshot")) {
        if (args.size() < 2) return usage();
        screenshotDir = args.at(1);
        args = args.mid(2);
    }
    nodrava::hostapp::BarColouring::Mode colourMode = nodrava::hostapp::BarColouring::Critical;
    QString colourField;
    if (!screenshotDir.isEmpty() && args.size() >= 2 &&
        (args.first() == QLatin1String("--colour-codes") || args.first() == QLatin1String("--colour-slack"))) {
        colourMode = args.first() == QLatin1String("--colour-codes") ? nodrava::hostapp::BarColouring::ByCode
                                                                     : nodrava::hostapp::BarColouring::BySlack;
        colourField = args.at(1);
        args = args.mid(2);
    }
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith('-'))) return usage();

    nodrava::host::BuiltinApplication host;
    HostWindow window(host);
    window.setLauncher(nodrava::hostapp::nodravaLauncher());
    const bool opened = !args.isEmpty() && window.openFile(args.first());
    if (!args.isEmpty() && !opened && !screenshotDir.isEmpty()) return 1;
    if (!screenshotDir.isEmpty() && !colourField.isEmpty()) {
        try {
            return colouredShot(window, screenshotDir, colourMode, colourField);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "nodrava: no field %s: %s\n", qPrintable(colourField), e.what());
            return 2;
        }
    }
    if (!screenshotDir.isEmpty()) return screenshots(window, screenshotDir);
    window.show();
    // A schedule named on the command line goes straight to Nodrava.
    if (opened) QTimer::singleShot(0, &window, &HostWindow::startNodrava);
    return QApplication::exec();
}
