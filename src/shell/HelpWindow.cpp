#include "shell/HelpWindow.h"

#include "shell/SlotGuard.h"

#include "shell/Global.h"
#include "shell/MainMenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace nodrava::shell {

namespace {

const QString kFirstPage = QStringLiteral("index.html");

QString readPage(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString plain(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

QString titleOf(const QString& html, const QString& fallback) {
    static const QRegularExpression h1(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto m = h1.match(html);
    return m.hasMatch() ? plain(m.captured(1)).trimmed() : fallback;
}

// The pages in the order of the guide's navigation bar, then any other page.
QStringList pagesOf(const QString& folder) {
    QStringList pages;
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.html)\""));
    const QString index = readPage(QDir(folder).filePath(kFirstPage));
    for (auto it = link.globalMatch(index); it.hasNext();) {
        const QString page = it.next().captured(1);
        if (!pages.contains(page) && QFileInfo::exists(QDir(folder).filePath(page))) pages << page;
    }
    for (const QString& page : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        if (!pages.contains(page)) pages << page;
    return pages;
}

// Pictures of windows are wider than the page: they get a width that fits it,
// as a web browser's stylesheet gives them (the text browser knows no max-width).
class HelpBrowser : public QTextBrowser {
public:
    static constexpr int kPictureWidth = 600;

    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || !name.isLocalFile()) return resource;
        QString html =
            resource.typeId() == QMetaType::QString ? resource.toString() : QString::fromUtf8(resource.toByteArray());
        static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
        const QDir folder = QFileInfo(name.toLocalFile()).absoluteDir();
        QString out;
        qsizetype from = 0;
        for (auto it = img.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            out += html.mid(from, m.capturedEnd() - from);
            from = m.capturedEnd();
            const QImage picture(folder.filePath(m.captured(1)));
            if (picture.width() > kPictureWidth) out += QStringLiteral(" width=\"%1\"").arg(kPictureWidth);
        }
        out += html.mid(from);
        return out;
    }
};

QPointer<HelpWindow>& current() {
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(folder),
      browser_(new HelpBrowser),
      tabs_(new QTabWidget),
      contents_(new QTreeWidget),
      searchBox_(new QLineEdit),
      results_(new QListWidget) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Nodrava Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setSearchPaths({folder_});
    browser_->setOpenExternalLinks(true);

    contents_->setHeaderHidden(true);
    tabs_->addTab(contents_, tr("&Contents"));
    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchBox_->setPlaceholderText(tr("Words to look for"));
    searchBox_->setClearButtonEnabled(true);
    searchLayout->addWidget(searchBox_);
    searchLayout->addWidget(results_, 1);
    tabs_->addTab(searchPage, tr("&Search"));

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 650});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(900, 640);

    connect(contents_, &QTreeWidget::itemActivated, this,
            guarded("contents_Click", "HelpWindow",
                    [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toString()); }));
    connect(contents_, &QTreeWidget::itemClicked, this,
            guarded("contents_Click", "HelpWindow",
                    [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toString()); }));
    connect(searchBox_, &QLineEdit::returnPressed, this,
            guarded("searchBox_Enter", "HelpWindow", [this] { search(searchBox_->text()); }));
    connect(results_, &QListWidget::itemClicked, this,
            guarded("results_Click", "HelpWindow", [this](QListWidgetItem* item) {
                showPage(item->data(Qt::UserRole).toString());
                browser_->find(searchBox_->text().split(' ', Qt::SkipEmptyParts).value(0));
            }));
    buildContents();
}

void HelpWindow::buildContents() {
    static const QRegularExpression heading(QStringLiteral("<h2([^>]*)>(.*?)</h2>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression id(QStringLiteral("id=\"([^\"]+)\""));
    for (const QString& page : pagesOf(folder_)) {
        const QString html = readPage(QDir(folder_).filePath(page));
        auto* item = new QTreeWidgetItem(contents_, {titleOf(html, page)});
        item->setData(0, Qt::UserRole, page);
        for (auto it = heading.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const auto anchor = id.match(m.captured(1));
            auto* sub = new QTreeWidgetItem(item, {plain(m.captured(2)).trimmed()});
            sub->setData(0, Qt::UserRole, anchor.hasMatch() ? page + '#' + anchor.captured(1) : page);
        }
    }
    contents_->expandAll();
}

void HelpWindow::showPage(const QString& page) {
    const QString target = page.isEmpty() ? kFirstPage : page;
    const QString file = target.section('#', 0, 0);
    const QString anchor = target.section('#', 1);
    QUrl url = QUrl::fromLocalFile(QDir(folder_).absoluteFilePath(file));
    if (!anchor.isEmpty()) url.setFragment(anchor);
    if (!QFileInfo::exists(url.toLocalFile())) {
        browser_->setHtml(tr("<h1>Page not found</h1><p>The guide has no page %1 in %2.</p>")
                              .arg(file.toHtmlEscaped(), folder_.toHtmlEscaped()));
        return;
    }
    browser_->setSource(url);
}

QString HelpWindow::currentPage() const { return QFileInfo(browser_->source().toLocalFile()).fileName(); }

int HelpWindow::search(const QString& query) {
    results_->clear();
    const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) return 0;
    tabs_->setCurrentIndex(1);
    searchBox_->setText(query);
    for (const QString& page : pagesOf(folder_)) {
        const QString html = readPage(QDir(folder_).filePath(page));
        const QString text = plain(html);
        bool all = true;
        for (const QString& w : words) all = all && text.contains(w, Qt::CaseInsensitive);
        if (!all) continue;
        auto* item = new QListWidgetItem(titleOf(html, page), results_);
        item->setData(Qt::UserRole, page);
    }
    if (results_->count() == 0) {
        new QListWidgetItem(tr("No page holds \"%1\".").arg(query), results_);
        return 0;
    }
    results_->setCurrentRow(0);
    showPage(results_->item(0)->data(Qt::UserRole).toString());
    browser_->find(words.first());
    return results_->count();
}

QString helpFolder() {
    const QString file = HelpFile.empty() ? defaultHelpFile() : QString::fromStdString(HelpFile);
    return QFileInfo(file).absolutePath();
}

HelpWindow* showHelp(const QString& page) {
    // A modal window blocks every other window but its own children: the help
    // window becomes one of the window in front.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    if (owner && owner->objectName() == QLatin1String("HelpWindow")) owner = owner->parentWidget();
    HelpWindow* window = current();
    if (window && window->parentWidget() != owner) {
        window->close();
        window = nullptr;
    }
    if (!window) {
        window = new HelpWindow(helpFolder(), owner);
        current() = window;
    }
    window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString helpPageFor(const QWidget* window) {
    static const std::map<QString, QString> pages{
        {QStringLiteral("HostWindow"), QStringLiteral("host.html")},
        {QStringLiteral("frmMain"), QStringLiteral("commands.html")},
        {QStringLiteral("frmSplash"), kFirstPage},
        {QStringLiteral("frmSettings"), QStringLiteral("commands.html#settings")},
        {QStringLiteral("frmChooseProfile"), QStringLiteral("commands.html#profiles")},
        {QStringLiteral("frmSaveProfileAs"), QStringLiteral("commands.html#profiles")},
        {QStringLiteral("frmMessage"), QStringLiteral("windows.html#messages")},
        {QStringLiteral("diaError"), QStringLiteral("windows.html#error")},
        {QStringLiteral("frmAbout"), QStringLiteral("windows.html#about")},
    };
    // A window without a page of its own is explained by the window it belongs to.
    for (const QWidget* w = window ? window->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const auto it = pages.find(w->objectName());
        if (it != pages.end()) return it->second;
    }
    return kFirstPage;
}

HelpWindow* showHelpOnWindow() {
    QWidget* front = QApplication::activeModalWidget();
    if (!front) front = QApplication::activeWindow();
    if (front && front->objectName() == QLatin1String("HelpWindow"))
        return showHelp(static_cast<HelpWindow*>(front)->currentPage());
    return showHelp(helpPageFor(front));
}

void closeHelpWindows() {
    if (HelpWindow* window = current()) window->close();
}

HelpWindow* openHelpWindow() { return current(); }

namespace {

class HelpKey : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key reaches the focus widget first; its window decides the page.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            watched->isWidgetType()) {
            showHelpOnWindow();
            return true;
        }
        return false;
    }
};

}  // namespace

void installHelpKey() {
    static HelpKey* key = nullptr;
    if (key || !qApp) return;
    key = new HelpKey;
    key->setParent(qApp);
    qApp->installEventFilter(key);
}

}  // namespace nodrava::shell
