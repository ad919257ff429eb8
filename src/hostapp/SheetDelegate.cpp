#include "hostapp/SheetDelegate.h"

#include "hostapp/TaskSheetModel.h"
#include "schedule/DateText.h"
#include "schedule/FieldValues.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace nodrava::hostapp {

SheetDelegate::SheetDelegate(int nameColumn, QObject* parent) : QStyledItemDelegate(parent), nameColumn_(nameColumn) {}

int SheetDelegate::indentOf(const QModelIndex& index) const {
    const int level = std::max(1, index.data(TaskSheetModel::OutlineLevelRole).toInt());
    return (level - 1) * kIndent + kIndent;
}

void SheetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() != nameColumn_ || index.data(TaskSheetModel::BlankRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int indent = indentOf(index);
    QStyleOptionViewItem shifted = option;
    shifted.rect.setLeft(option.rect.left() + indent);
    // Selection background over the whole cell, the text after the indent.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = {};
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
    QStyledItemDelegate::paint(painter, shifted, index);

    if (!index.data(TaskSheetModel::SummaryRole).toBool()) return;
    const bool collapsed = index.data(TaskSheetModel::CollapsedRole).toBool();
    const QPointF c(option.rect.left() + indent - kIndent / 2.0, option.rect.center().y() + 0.5);
    QPainterPath arrow;
    if (collapsed) {
        arrow.moveTo(c + QPointF(-2.5, -4.5));
        arrow.lineTo(c + QPointF(3.0, 0));
        arrow.lineTo(c + QPointF(-2.5, 4.5));
    } else {
        arrow.moveTo(c + QPointF(-4.5, -2.5));
        arrow.lineTo(c + QPointF(4.5, -2.5));
        arrow.lineTo(c + QPointF(0, 3.0));
    }
    arrow.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush((option.state & QStyle::State_Selected) ? option.palette.highlightedText()
                                                              : QBrush(QColor(90, 90, 90)));
    painter->drawPath(arrow);
    painter->restore();
}

QSize SheetDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == nameColumn_) size.rwidth() += indentOf(index);
    return size;
}

namespace {

using schedule::FieldKind;

FieldKind kindOf(const QModelIndex& index) {
    const int kind = index.data(TaskSheetModel::FieldKindRole).toInt();
    return kind < 0 ? FieldKind::OutlineCode : static_cast<FieldKind>(kind);
}

constexpr const char* kOpenedEmpty = "openedEmpty";
constexpr const char* kOpenedAt = "openedAt";

bool isField(const QModelIndex& index) { return index.data(TaskSheetModel::FieldKindRole).toInt() >= 0; }

// The date editor's lowest value stands for an unset date.
const QDateTime& noDate() {
    // Earlier than any schedule, so that no real date is taken for it.
    static const QDateTime none(QDate(1900, 1, 1), QTime(0, 0));
    return none;
}

QDateTime toQDateTime(schedule::DateTime t) {
    const auto c = schedule::civilFromDays(schedule::dayOf(t));
    const int m = schedule::minuteOfDay(t);
    return QDateTime(QDate(c.year, c.month, c.day), QTime(m / 60, m % 60));
}

schedule::DateTime fromQDateTime(const QDateTime& t) {
    return schedule::makeDateTime(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                  t.time().minute());
}

}  // namespace

QWidget* SheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QWidget* editor = nullptr;
    if (isField(index) && kindOf(index) == FieldKind::Date) {
        auto* date = new QDateTimeEdit(parent);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        date->setMinimumDateTime(noDate());
        date->setSpecialValueText(QString::fromLatin1(schedule::kNoDate.data(), schedule::kNoDate.size()));
        date->setFrame(false);
        editor = date;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && isField(index)) {
            if (kindOf(index) == FieldKind::Number) {
                auto* numbers = new QDoubleValidator(line);
                numbers->setLocale(QLocale::c());
                numbers->setNotation(QDoubleValidator::StandardNotation);
                line->setValidator(numbers);
            } else if (kindOf(index) == FieldKind::Text) {
                line->setMaxLength(static_cast<int>(schedule::kMaxTextFieldLength));
            } else if (kindOf(index) == FieldKind::Duration) {
                line->setPlaceholderText(tr("e.g. 3 days, 4h"));
            }
        }
    }
    if (editor && ++openEditors_ == 1) emit const_cast<SheetDelegate*>(this)->editingChanged(true);
    return editor;
}

void SheetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
        const auto value = schedule::parseDateText(index.data(Qt::EditRole).toString().toStdString());
        // An empty date opens on today, where the calendar is of use; left as it
        // opened, it stays empty. Delete empties a date.
        const QDateTime start = value ? toQDateTime(*value) : QDateTime(QDate::currentDate(), QTime(8, 0));
        date->setDateTime(start);
        date->setProperty(kOpenedEmpty, !value);
        date->setProperty(kOpenedAt, start);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SheetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
        const QDateTime t = date->dateTime();
        if (date->property(kOpenedEmpty).toBool() && t == date->property(kOpenedAt).toDateTime()) return;
        const std::string text =
            t <= noDate() ? std::string(schedule::kNoDate) : schedule::formatGeneralDate(fromQDateTime(t));
        model->setData(index, QString::fromStdString(text), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool SheetDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (auto* date = qobject_cast<QDateTimeEdit*>(watched); date && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            date->setDateTime(noDate());  // shown as NA
            date->setProperty(kOpenedEmpty, false);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void SheetDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    QStyledItemDelegate::destroyEditor(editor, index);
    if (openEditors_ > 0 && --openEditors_ == 0) emit const_cast<SheetDelegate*>(this)->editingChanged(false);
}

void SheetDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (index.column() == nameColumn_) {
        QRect r = editor->geometry();
        r.setLeft(option.rect.left() + indentOf(index) - 2);
        editor->setGeometry(r);
    }
}

bool SheetDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    if (index.column() == nameColumn_ && event->type() == QEvent::MouseButtonPress &&
        index.data(TaskSheetModel::SummaryRole).toBool()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int arrowRight = option.rect.left() + indentOf(index);
        if (mouse->button() == Qt::LeftButton && mouse->position().x() < arrowRight &&
            mouse->position().x() >= arrowRight - kIndent) {
            emit toggleRequested(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace nodrava::hostapp
