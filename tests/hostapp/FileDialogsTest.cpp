#include "hostapp/FileDialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace nodrava::hostapp {
namespace {

TEST(FileDialogs, TheOpenDialogShowsItsColumnsWhole) {
    QFileDialog dialog(nullptr, "Open Schedule", QString(), "Project XML (*.xml)");
    fitFileDialog(dialog);
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    const QFontMetrics fm(tree->font());
    EXPECT_GT(tree->header()->sectionSize(1), fm.horizontalAdvance("1023.9 MiB"));
    EXPECT_GT(tree->header()->sectionSize(2), fm.horizontalAdvance("XML Document File"));
    int columns = 0;
    for (int c = 0; c < tree->header()->count(); ++c) columns += tree->header()->sectionSize(c);
    EXPECT_GT(dialog.width(), columns);
}

}  // namespace
}  // namespace nodrava::hostapp
