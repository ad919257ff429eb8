#pragma once
// The main window's image list imlIcons: the icons menu captions name with
// "caption|#key", and the caption form itself.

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
// The icon of a key (exact), or a null icon.
QIcon iconForKey(const QString& key);
// The product's own picture.
QIcon productIcon();

// "E&xit|#Exit": the caption before "|#" becomes the item's text, the key after
// it picks its icon. A caption without "|#" has no icon.
void setLibraryCaption(QAction& item, const QString& libraryCaption);

}  // namespace nodrava::shell
