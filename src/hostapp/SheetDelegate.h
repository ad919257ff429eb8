#pragma once
// Draws the Name cell with its outline indent and the collapse arrow of a
// summary, gives each custom field the editor of its kind, and reports when a cell editor opens and closes, because the
// host is in edit mode exactly while one is open.

#include <QStyledItemDelegate>

namespace nodrava::hostapp {

class SheetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kIndent = 16;

    SheetDelegate(int nameColumn, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // Custom fields get the editor of their kind: a date with its calendar, a
    // number that takes only digits; text and durations a line of text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    int openEditors() const { return openEditors_; }

signals:
    void editingChanged(bool editing);
    // The planner clicked the arrow of a summary row.
    void toggleRequested(int row);

protected:
    // Delete in a date editor empties the date.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indentOf(const QModelIndex& index) const;

    int nameColumn_;
    mutable int openEditors_ = 0;
};

}  // namespace nodrava::hostapp
