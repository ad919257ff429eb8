#pragma once
// The windows' image lists (the main window's imlIcons, the settings window's
// own): the icons menu captions name with "caption|#key", and the caption form itself.

#include <QIcon>
#include <QString>

#include <vector>

class QAction;

namespace nodrava::shell {

struct ImageListEntry {
    QString key;
    QString tag;
    QIcon icon;
};

// The nine images in their order; the placeholder "none!" stays first.
const std::vector<ImageListEntry>& imlIcons();
// The settings window's images: "Save", "SaveAs", "Delete", "Exit".
const std::vector<ImageListEntry>& settingsIcons();
// The icon of a key (exact) in a list, or a null icon.
QIcon iconForKey(const QString& key, const std::vector<ImageListEntry>& list = imlIcons());
// The product's own picture.
QIcon productIcon();

// "E&xit|#Exit": the caption before "|#" becomes the item's text, the key after
// it picks its icon from the window's image list. A caption without "|#" has no icon.
void setLibraryCaption(QAction& item, const QString& libraryCaption,
                       const std::vector<ImageListEntry>& list = imlIcons());

}  // namespace nodrava::shell
