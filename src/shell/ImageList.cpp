#include "shell/ImageList.h"

#include <QAction>

#include <initializer_list>
#include <utility>

// Resources of a static library are registered by hand.
static void initIcons() { Q_INIT_RESOURCE(icons); }

namespace nodrava::shell {

namespace {
QIcon load(const char* file) {
    initIcons();
    return QIcon(QStringLiteral(":/nodrava/icons/") + QLatin1String(file));
}

// An image list from (key, file) pairs; each image's tag is its key.
std::vector<ImageListEntry> imageList(std::initializer_list<std::pair<const char*, const char*>> images) {
    std::vector<ImageListEntry> out;
    for (const auto& [key, file] : images) out.push_back({QLatin1String(key), QLatin1String(key), load(file)});
    return out;
}

}  // namespace

const std::vector<ImageListEntry>& imlIcons() {
    static const std::vector<ImageListEntry> list = [] {
        auto out = imageList({{"none!", "none.png"},
                              {"Help", "help.png"},
                              {"Redundant Link Report", "redundant.png"},
                              {"Exit", "exit.png"},
                              {"Get Update", "update.png"},
                              {"Limited", "limited.png"},
                              {"Full", "full.png"},
                              {"Settings", "settings.png"},
                              {"About", "about.png"}});
        out.front().tag = QStringLiteral("Please, don't remove this icon!!!");
        return out;
    }();
    return list;
}

const std::vector<ImageListEntry>& settingsIcons() {
    static const std::vector<ImageListEntry> list =
        imageList({{"Save", "save.png"}, {"SaveAs", "saveas.png"}, {"Delete", "delete.png"}, {"Exit", "exit.png"}});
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
