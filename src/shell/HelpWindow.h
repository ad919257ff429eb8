#pragma once
// The user guide in a window of the program's own: the bundled HTML pages in
// a text browser, with their contents and a search over every page, so no
// web browser is needed. One help window at a time; it belongs to the window
// that asked for it, so that a modal window over the host does not block it.

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace nodrava::shell {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // `folder` holds index.html and the other pages.
    explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

    // A page of the guide by file name, with an optional "#anchor".
    void showPage(const QString& page);
    QString currentPage() const;  // "commands.html", no anchor
    // Lists the pages holding every word of `query`; shows the first.
    int search(const QString& query);

    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contents() const { return contents_; }
    QListWidget* results() const { return results_; }
    QLineEdit* searchBox() const { return searchBox_; }

private:
    void buildContents();

    QString folder_;
    QTextBrowser* browser_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* searchBox_;
    QListWidget* results_;
};

// The folder of the guide: beside the help file registered at start-up, or
// the bundled one beside the program.
QString helpFolder();
// Shows the guide at a page ("" for its first page) in the help window, which
// is created when needed. Returns it.
HelpWindow* showHelp(const QString& page = {});
// The page that describes a window, by the window's object name; the first page when none does.
QString helpPageFor(const QWidget* window);
// The page of the window in front.
HelpWindow* showHelpOnWindow();
// Closes the help window, if one is open.
void closeHelpWindows();
// The help window, nullptr when none is open.
HelpWindow* openHelpWindow();
// F1 in any window of the program shows the page of the window in front.
void installHelpKey();

}  // namespace nodrava::shell
