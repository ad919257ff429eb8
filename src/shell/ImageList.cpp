#include "shell/ImageList.h"

#include <QAction>

// Resources of a static library are registered by hand.
static void initIcons() { Q_INIT_RESOURCE(icons); }

namespace nodrava::shell {

namespace {
QIcon load(const char* file) {
    initIcons();
    return QIcon(QStringLiteral(":/nodrava/icons/") + QLatin1String(file));
}
}  // namespace

const std::vector<ImageListEntry>& imlIcons() {
    static const std::vector<ImageListEntry> list = [] {
        const struct {
            const char* key;
            const char* file;
        } images[] = {{"none!", "none.png"},   {"Help", "help.png"},         {"Redundant Link Report", "redundant.png"},
                      {"Exit", "exit.png"},    {"Get Update", "update.png"}, {"Limited", "limited.png"},
                      {"Full", "full.png"},    {"Settings", "settings.png"}, {"About", "about.png"}};
        std::vector<ImageListEntry> out;
        for (const auto& i : images)
            out.push_back({QLatin1String(i.key), QLatin1String(i.key), load(i.file)});
        out.front().tag = QStringLiteral("Please, don't remove this icon!!!");
        return out;
    }();
    return list;
}

const std::vector<ImageListEntry>& settingsIcons() {
    static const std::vector<ImageListEntry> list = [] {
        const struct {
            const char* key;
            const char* file;
        } images[] = {{"Save", "save.png"}, {"SaveAs", "saveas.png"}, {"Delete", "delete.png"}, {"Exit", "exit.png"}};
        std::vector<ImageListEntry> out;
        for (const auto& i : images)
            out.push_back({QLatin1String(i.key), QLatin1String(i.key), load(i.file)});
        return out;
    }();
    return list;
}

QIcon iconForKey(const QString& key, const std::vector<ImageListEntry>& list) {
    for (const auto& e : list)
        if (e.key == key) return e.icon;
    return {};
}

QIcon productIcon() { return load("nodrava.png"); }

void setLibraryCaption(QAction& item, const QString& libraryCaption, const std::vector<ImageListEntry>& list) {
    const qsizetype at = libraryCaption.indexOf(QStringLiteral("|#"));
    if (at < 0) {
        item.setText(libraryCaption);
        item.setIcon({});
        return;
    }
    item.setText(libraryCaption.left(at));
    item.setIcon(iconForKey(libraryCaption.mid(at + 2), list));
}

}  // namespace nodrava::shell
