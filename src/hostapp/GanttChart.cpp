#include "hostapp/GanttChart.h"

#include "hostapp/ColumnLayout.h"
#include "hostapp/TaskSheetModel.h"
#include "schedule/DateText.h"
#include "schedule/DateTime.h"
#include "schedule/FieldTable.h"
#include "schedule/FieldValues.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace nodrava::hostapp {

namespace {

const QColor kBar(79, 129, 189);
const QColor kBarEdge(54, 96, 146);
const QColor kCritical(214, 69, 65);
const QColor kCriticalEdge(160, 40, 38);
const QColor kSummary(40, 40, 40);
const QColor kLink(90, 110, 140);
const QColor kGrid(226, 229, 234);
const QColor kWeekend(244, 245, 248);
const QColor kHeaderBg(246, 247, 249);
const QColor kToday(235, 150, 40);
// A bar the colouring field says nothing about.
const QColor kUncoloured(205, 208, 214);

QDate dateOfDay(std::int64_t day) {
    const auto c = schedule::civilFromDays(day);
    return QDate(c.year, c.month, c.day);
}

bool isCritical(const schedule::Task& t) { return t.critical && !t.summary; }

bool isMilestone(const schedule::Task& t) { return !t.summary && (t.milestone || t.duration == 0); }

}  // namespace

// The time scale above the chart; it paints through its chart.
class GanttHeader : public QWidget {
public:
    explicit GanttHeader(GanttChart* chart) : QWidget(chart), chart_(chart) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        chart_->paintHeader(p, width());
    }

private:
    GanttChart* chart_;
};

GanttChart::GanttChart(QTableView* sheet, TaskSheetModel* model, QWidget* parent)
    : QAbstractScrollArea(parent), sheet_(sheet), model_(model), header_(new GanttHeader(this)) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);

    // One vertical position for both halves: the chart's bar mirrors the sheet's.
    QScrollBar* own = verticalScrollBar();
    QScrollBar* theirs = sheet_->verticalScrollBar();
    connect(theirs, &QScrollBar::rangeChanged, own, [own, theirs](int min, int max) {
        own->setRange(min, max);
        own->setPageStep(theirs->pageStep());
        own->setSingleStep(theirs->singleStep());
    });
    connect(theirs, &QScrollBar::valueChanged, this, [this, own](int v) {
        own->setValue(v);
        viewport()->update();
    });
    connect(own, &QScrollBar::valueChanged, theirs, &QScrollBar::setValue);

    connect(model_, &QAbstractItemModel::modelReset, this, &GanttChart::rebuild);
    // Dates moved: the bars repaint at once; the scale follows with the next reset.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        if (colouring_.mode == BarColouring::ByCode) collectCodes();
        viewport()->update();
    });
    connect(sheet_->selectionModel(), &QItemSelectionModel::selectionChanged, viewport(),
            [this] { viewport()->update(); });
    setViewportMargins(0, headerHeight(), 0, 0);
    rebuild();
}

QColor GanttChart::barColor() { return kBar; }
QColor GanttChart::criticalColor() { return kCritical; }

int GanttChart::headerHeight() const { return 2 * fontMetrics().height() + 10; }

void GanttChart::setZoomStep(int step) {
    const int count = static_cast<int>(std::size(kZoomSteps));
    step = std::clamp(step, 0, count - 1);
    if (step == zoom_) return;
    // Keep the day in the middle of the chart where it was.
    const double middle = (horizontalScrollBar()->value() + viewport()->width() / 2.0) / pixelsPerDay();
    zoom_ = step;
    updateScrollRange();
    horizontalScrollBar()->setValue(static_cast<int>(middle * pixelsPerDay() - viewport()->width() / 2.0));
    viewport()->update();
    header_->update();
}

void GanttChart::fitToSchedule() {
    rebuild();
    const double span = static_cast<double>(lastDay_ - firstDay_ + 1);
    const double width = std::max(400, viewport()->width());
    // Readable bars first: never below a few pixels a day, and at most two screens wide.
    int step = 1;
    for (int s = static_cast<int>(std::size(kZoomSteps)) - 1; s >= 1; --s)
        if (span * kZoomSteps[s] <= 2 * width || s == 1) {
            step = std::min(s, 4);
            break;
        }
    zoom_ = step;
    updateScrollRange();
    horizontalScrollBar()->setValue(static_cast<int>(4 * pixelsPerDay()));
    viewport()->update();
    header_->update();
}

void GanttChart::scrollToCurrentTask() {
    const auto* t = model_->taskAt(sheet_->currentIndex().row());
    if (t && t->start) scrollToDay(schedule::dayOf(*t->start) - 2);
}

bool GanttChart::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The task under the pointer, with its dates and slack.
        auto* help = static_cast<QHelpEvent*>(event);
        const auto* t = model_->taskAt(sheet_->rowAt(help->pos().y()));
        if (!t || !t->start || !t->finish) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QString text =
            QStringLiteral("<b>%1</b> (ID %2)<br>").arg(QString::fromStdString(t->name).toHtmlEscaped()).arg(t->id);
        text += tr("Start: %1<br>Finish: %2")
                    .arg(QString::fromStdString(schedule::formatGeneralDate(*t->start)),
                         QString::fromStdString(schedule::formatGeneralDate(*t->finish)));
        if (t->totalSlack && model_->project())
            text += tr("<br>Total slack: %1")
                        .arg(QString::fromStdString(
                            schedule::fieldText(*model_->project(), *t, schedule::FieldIds::TotalSlack)));
        if (t->critical) text += tr("<br>Critical");
        QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GanttChart::scrollToDay(std::int64_t day) {
    horizontalScrollBar()->setValue(static_cast<int>((day - firstDay_) * pixelsPerDay()));
}

void GanttChart::setColouring(const BarColouring& colouring) {
    colouring_ = colouring;
    collectCodes();
    viewport()->update();
}

QString GanttChart::fieldTextOf(const schedule::Task& task) const {
    const auto* project = model_->project();
    if (!project || colouring_.mode == BarColouring::Critical) return {};
    try {
        return QString::fromStdString(schedule::fieldText(*project, task, colouring_.field));
    } catch (const std::exception&) {
        return {};  // a field this schedule cannot show colours nothing
    }
}

void GanttChart::collectCodes() {
    QStringList codes;
    const auto* project = model_->project();
    if (project && colouring_.mode == BarColouring::ByCode)
        for (const auto& task : project->tasks)
            if (!task.isNull && !task.summary) codes << codesOf(fieldTextOf(task));
    palette_.setCodes(codes);
}

std::vector<QColor> GanttChart::barColours(int row) const {
    const auto* t = model_->taskAt(row);
    if (!t) return {};
    switch (colouring_.mode) {
        case BarColouring::Critical: return {isCritical(*t) ? kCritical : kBar};
        case BarColouring::ByCode: {
            std::vector<QColor> out;
            for (const QString& code : codesOf(fieldTextOf(*t))) out.push_back(palette_.colour(code));
            if (out.empty()) out.push_back(kUncoloured);
            return out;
        }
        case BarColouring::BySlack: {
            const auto days = slackDaysOf(fieldTextOf(*t));
            return {days ? slackColour(*days) : kUncoloured};
        }
    }
    return {};
}

void GanttChart::paintLegend(QPainter& p, int width) {
    if (colouring_.mode == BarColouring::Critical) return;
    const auto* info = schedule::findField(colouring_.field);
    const QString title = info ? columnDisplayName(QString::fromStdString(info->name), model_->project()) : QString();
    const QFont regular = p.font();
    const QFontMetrics fm(regular);
    const int line = fm.height() + 3;
    const int swatch = fm.height() - 4;
    constexpr int kMaxRows = 12;
    QStringList rows;
    if (colouring_.mode == BarColouring::ByCode) {
        rows = palette_.codes().mid(0, kMaxRows);
        if (palette_.codes().size() > kMaxRows) rows << tr("and %1 more").arg(palette_.codes().size() - kMaxRows);
        if (rows.isEmpty()) rows << tr("no codes");
    }
    int w = fm.horizontalAdvance(title) + 16;
    for (const QString& r : rows) w = std::max(w, fm.horizontalAdvance(r) + swatch + 24);
    const int scaleW = 160;
    if (colouring_.mode == BarColouring::BySlack) w = std::max(w, scaleW + 16);
    const int h =
        colouring_.mode == BarColouring::ByCode ? line * (static_cast<int>(rows.size()) + 1) + 10 : line * 3 + 12;
    const QRect box(width - w - 10, 8, w, h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(180, 185, 195));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(box);
    p.setPen(QColor(40, 40, 40));
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QPoint(box.left() + 8, box.top() + 5 + fm.ascent()), title);
    p.setFont(regular);
    if (colouring_.mode == BarColouring::ByCode) {
        int y = box.top() + 5 + line;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i, y += line) {
            const bool code = i < kMaxRows && i < static_cast<int>(palette_.codes().size());
            if (code) p.fillRect(QRect(box.left() + 8, y + 2, swatch, swatch), palette_.colour(rows[i]));
            p.setPen(QColor(40, 40, 40));
            p.drawText(QPoint(box.left() + 8 + swatch + 8, y + fm.ascent()), rows[i]);
        }
    } else {
        const QRect scale(box.left() + 8, box.top() + 5 + line + 2, scaleW, line - 4);
        for (int x = 0; x < scale.width(); ++x) {
            const double days = (x / double(scale.width() - 1) * 2 - 1) * kSlackScaleDays;
            p.fillRect(QRect(scale.left() + x, scale.top(), 1, scale.height()), slackColour(days));
        }
        // No column of the strip falls on zero exactly: its amber gets a mark of its own.
        p.fillRect(QRect(scale.center().x() - 2, scale.top(), 4, scale.height()), slackColour(0));
        p.setPen(QColor(40, 40, 40));
        const int ty = scale.bottom() + 3 + fm.ascent();
        const QString lo = tr("%1 days").arg(-kSlackScaleDays), hi = tr("+%1").arg(kSlackScaleDays);
        p.drawText(QPoint(scale.left(), ty), lo);
        p.drawText(QPoint(scale.center().x() - fm.horizontalAdvance("0") / 2, ty), QStringLiteral("0"));
        p.drawText(QPoint(scale.right() - fm.horizontalAdvance(hi), ty), hi);
    }
    p.restore();
}

void GanttChart::rebuild() {
    if (colouring_.mode == BarColouring::ByCode) collectCodes();
    rowOfUid_.clear();
    rowOfUidDense_.clear();
    std::int64_t lo = INT64_MAX, hi = INT64_MIN;
    if (const auto* project = model_->project()) {
        for (const auto& task : project->tasks) {
            if (task.isNull) continue;
            if (task.start) lo = std::min(lo, schedule::dayOf(*task.start));
            if (task.finish) hi = std::max(hi, schedule::dayOf(*task.finish));
        }
        int maxUid = -1;
        for (const auto& task : project->tasks) maxUid = std::max(maxUid, task.uid);
        const bool dense = static_cast<size_t>(std::max(0, maxUid)) <= 16 * project->tasks.size() + 1024;
        if (dense) rowOfUidDense_.assign(static_cast<size_t>(maxUid + 1), -1);
        for (int r = 0; r < model_->rowCount(); ++r)
            if (const auto* t = model_->taskAt(r)) {
                if (!dense) rowOfUid_[t->uid] = r;
                else if (t->uid >= 0) rowOfUidDense_[static_cast<size_t>(t->uid)] = r;
            }
        if (lo == INT64_MAX && project->startDate) lo = hi = schedule::dayOf(*project->startDate);
    }
    if (lo == INT64_MAX) {
        const QDate today = QDate::currentDate();
        lo = hi = schedule::daysFromCivil(today.year(), today.month(), today.day());
    }
    const bool firstBuild = firstDay_ == 0 && lastDay_ == 0;
    const std::int64_t oldFirst = firstDay_;
    // Start on the Monday a week before the first task; 1970-01-01 was a Thursday.
    lo -= 7;
    firstDay_ = lo - ((lo % 7 + 7 + 3) % 7);
    lastDay_ = std::max(hi + 28, firstDay_ + 7);
    updateScrollRange();
    if (firstBuild || oldFirst != firstDay_) horizontalScrollBar()->setValue(static_cast<int>(4 * pixelsPerDay()));
    viewport()->update();
    header_->update();
}

int GanttChart::rowOfUid(int uid) const {
    if (!rowOfUidDense_.empty() || rowOfUid_.empty())
        return uid >= 0 && uid < static_cast<int>(rowOfUidDense_.size()) ? rowOfUidDense_[static_cast<size_t>(uid)]
                                                                         : -1;
    const auto it = rowOfUid_.find(uid);
    return it == rowOfUid_.end() ? -1 : it->second;
}

void GanttChart::updateScrollRange() {
    const int total = static_cast<int>((lastDay_ - firstDay_ + 1) * pixelsPerDay());
    horizontalScrollBar()->setRange(0, std::max(0, total - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(pixelsPerDay())));
}

double GanttChart::xOfMinute(std::int64_t minute) const {
    const double days =
        static_cast<double>(minute - firstDay_ * schedule::kMinutesPerCalendarDay) / schedule::kMinutesPerCalendarDay;
    return days * pixelsPerDay() - horizontalScrollBar()->value();
}

void GanttChart::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QRect vp = viewport()->geometry();
    header_->setGeometry(vp.left(), frameWidth(), vp.width(), headerHeight());
    updateScrollRange();
}

void GanttChart::scrollContentsBy(int, int) {
    viewport()->update();
    header_->update();
}

void GanttChart::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0) zoomIn();
        else if (event->angleDelta().y() < 0) zoomOut();
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier || event->angleDelta().x() != 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Vertical wheel scrolls the rows, which the sheet owns.
    QCoreApplication::sendEvent(sheet_->viewport(), event);
}

void GanttChart::mousePressEvent(QMouseEvent* event) {
    // A click on a bar's row selects that row in the sheet.
    const int row = sheet_->rowAt(static_cast<int>(event->position().y()));
    if (event->button() == Qt::LeftButton && row >= 0) {
        const QModelIndex current = sheet_->currentIndex();
        sheet_->setCurrentIndex(model_->index(row, current.isValid() ? current.column() : 1));
        sheet_->selectRow(row);
        sheet_->setFocus();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void GanttChart::paintHeader(QPainter& p, int width) {
    const QFontMetrics fm = p.fontMetrics();
    const int h = headerHeight();
    const int mid = h / 2;
    p.fillRect(0, 0, width, h, kHeaderBg);
    p.setPen(kGrid.darker(115));
    p.drawLine(0, h - 1, width, h - 1);
    p.drawLine(0, mid, width, mid);

    const double ppd = pixelsPerDay();
    const std::int64_t first = firstDay_ + static_cast<std::int64_t>(horizontalScrollBar()->value() / ppd) - 1;
    const std::int64_t last = first + static_cast<std::int64_t>(width / ppd) + 2;
    const QLocale locale;
    auto xOfDay = [&](std::int64_t d) { return xOfMinute(d * schedule::kMinutesPerCalendarDay); };

    // Upper tier: months (years when zoomed far out); lower tier: weeks or days.
    const bool years = ppd < 2;
    const bool days = ppd >= 20;
    p.setPen(QColor(70, 70, 70));
    for (std::int64_t d = first; d <= last; ++d) {
        const QDate date = dateOfDay(d);
        const bool upperStart = years ? (date.dayOfYear() == 1) : (date.day() == 1);
        if (upperStart || d == first) {
            const QDate end = years ? QDate(date.year() + 1, 1, 1) : date.addMonths(1).addDays(1 - date.day());
            const double x0 = std::max(0.0, xOfDay(d));
            const double x1 = xOfDay(d + date.daysTo(end));
            if (upperStart) {
                p.setPen(kGrid.darker(115));
                p.drawLine(QPointF(xOfDay(d), 0), QPointF(xOfDay(d), mid));
                p.setPen(QColor(70, 70, 70));
            }
            const QString label =
                years ? QString::number(date.year())
                      : (x1 - x0 > fm.horizontalAdvance("September 2026") + 8
                             ? locale.toString(date, "MMMM yyyy")
                             : (x1 - x0 > fm.horizontalAdvance("Mmm 2026") + 8 ? locale.toString(date, "MMM yyyy")
                                                                               : locale.toString(date, "MMM")));
            if (x1 - x0 > fm.horizontalAdvance(label) + 4)
                p.drawText(QRectF(x0 + 4, 0, x1 - x0 - 4, mid), Qt::AlignVCenter | Qt::AlignLeft, label);
        }
        const bool lowerStart = days ? true : (years ? date.day() == 1 : date.dayOfWeek() == 1);
        if (lowerStart) {
            const double x = xOfDay(d);
            p.setPen(kGrid.darker(115));
            p.drawLine(QPointF(x, mid), QPointF(x, h));
            p.setPen(QColor(90, 90, 90));
            QString label;
            double span = days ? ppd : (years ? ppd * date.daysInMonth() : ppd * 7);
            if (days)
                label = span > fm.horizontalAdvance("Wed 30") + 6 ? locale.toString(date, "ddd d")
                                                                  : locale.toString(date, "d");
            else if (years) label = locale.toString(date, "MMM").left(span > fm.horizontalAdvance("Mmm") + 4 ? 3 : 1);
            else label = locale.toString(date, span > fm.horizontalAdvance("Mmm 00") + 6 ? "MMM d" : "d");
            if (span > fm.horizontalAdvance(label) + 2)
                p.drawText(QRectF(x, mid, span, h - mid), Qt::AlignCenter, label);
        }
    }
}

void GanttChart::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    const double ppd = pixelsPerDay();
    const std::int64_t first = firstDay_ + static_cast<std::int64_t>(horizontalScrollBar()->value() / ppd) - 1;
    const std::int64_t last = first + static_cast<std::int64_t>(width / ppd) + 2;
    auto xOfDay = [&](std::int64_t d) { return xOfMinute(d * schedule::kMinutesPerCalendarDay); };

    // Weekends and week lines behind the bars.
    for (std::int64_t d = first; d <= last; ++d) {
        const int weekday = schedule::weekdayOf(d * schedule::kMinutesPerCalendarDay);
        if (ppd >= 3 && (weekday == 0 || weekday == 6)) p.fillRect(QRectF(xOfDay(d), 0, ppd, height), kWeekend);
        if (weekday == 1 && ppd >= 3) {
            p.setPen(kGrid);
            p.drawLine(QPointF(xOfDay(d), 0), QPointF(xOfDay(d), height));
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    const double todayX = xOfMinute(schedule::makeDateTime(now.date().year(), now.date().month(), now.date().day(),
                                                           now.time().hour(), now.time().minute()));
    if (todayX >= 0 && todayX < width) {
        p.setPen(QPen(kToday, 1, Qt::DashLine));
        p.drawLine(QPointF(todayX, 0), QPointF(todayX, height));
    }

    const auto* project = model_->project();
    if (!project) return;
    p.setRenderHint(QPainter::Antialiasing);
    const int rows = model_->rowCount();
    const int rowH = sheet_->verticalHeader()->defaultSectionSize();
    const int firstRow = std::max(0, sheet_->rowAt(0));
    int lastRow = sheet_->rowAt(height - 1);
    if (lastRow < 0) lastRow = rows - 1;
    auto rowTop = [&](int r) { return sheet_->rowViewportPosition(r); };

    // Selected rows get the same tint as in the sheet.
    const auto selected = sheet_->selectionModel()->selectedRows();
    QColor tint = palette().highlight().color();
    tint.setAlpha(40);
    for (const auto& index : selected)
        if (index.row() >= firstRow && index.row() <= lastRow)
            p.fillRect(QRectF(0, rowTop(index.row()), width, rowH), tint);

    struct Ends {
        double x0, x1, y;
        bool milestone;
    };
    auto ends = [&](const schedule::Task& t, int r) -> std::optional<Ends> {
        if (!t.start || !t.finish) return std::nullopt;
        const double y = rowTop(r) + rowH / 2.0;
        return Ends{xOfMinute(*t.start), xOfMinute(*t.finish), y, isMilestone(t)};
    };

    // Links first, so bars sit on top of them. Only links whose two ends are
    // shown are drawn; the others have nowhere to go.
    const int barH = std::max(6, rowH / 2 - 1);
    p.setPen(QPen(kLink, 1));
    for (const auto& link : project->links) {
        const int a = rowOfUid(link.predecessorUid);
        const int b = rowOfUid(link.successorUid);
        if (a < 0 || b < 0) continue;
        if ((a < firstRow && b < firstRow) || (a > lastRow && b > lastRow)) continue;
        const auto* pt = model_->taskAt(a);
        const auto* st = model_->taskAt(b);
        if (!pt || !st) continue;
        const auto pe = ends(*pt, a);
        const auto se = ends(*st, b);
        if (!pe || !se) continue;
        const bool fromStart = schedule::linkFromStart(link.type);
        const bool toStart = schedule::linkToStart(link.type);
        const double fx = fromStart ? pe->x0 : pe->x1;
        const double tx = toStart ? se->x0 : se->x1;
        const bool down = se->y > pe->y;
        QPainterPath path;
        path.moveTo(fx, pe->y);
        const double out = fromStart ? fx - 6 : fx + 6;
        const double arrowDir = toStart ? 1 : -1;  // arrow points right into a start, left into a finish
        const double approach = tx - arrowDir * 6;
        const double edgeY = se->y + (down ? -barH / 2.0 : barH / 2.0);
        if (toStart ? approach >= out - 0.5 : approach <= out + 0.5) {
            // Straight across, then down onto the bar end.
            path.lineTo(tx, pe->y);
            path.lineTo(tx, edgeY);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            QPolygonF head;
            const double dy = down ? -1 : 1;
            head << QPointF(tx, edgeY) << QPointF(tx - 3, edgeY + dy * 5) << QPointF(tx + 3, edgeY + dy * 5);
            p.setBrush(kLink);
            p.drawPolygon(head);
        } else {
            // Around: out, to the gap between the rows, back, then into the bar end.
            const double gapY = down ? rowTop(b) : rowTop(b) + rowH;
            path.lineTo(out, pe->y);
            path.lineTo(out, gapY);
            path.lineTo(approach, gapY);
            path.lineTo(approach, se->y);
            path.lineTo(tx, se->y);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            QPolygonF head;
            head << QPointF(tx, se->y) << QPointF(tx - arrowDir * 5, se->y - 3)
                 << QPointF(tx - arrowDir * 5, se->y + 3);
            p.setBrush(kLink);
            p.drawPolygon(head);
        }
    }

    QFont small = font();
    small.setPointSizeF(std::max(6.0, font().pointSizeF() - 1));
    p.setFont(small);
    const QFontMetrics fm(small);
    for (int r = firstRow; r <= lastRow && r < rows; ++r) {
        const auto* t = model_->taskAt(r);
        if (!t) continue;
        const auto e = ends(*t, r);
        if (!e) continue;
        const bool critical = isCritical(*t);
        double labelX = e->x1 + 6;
        if (t->summary) {
            const double top = e->y - 4;
            QPainterPath bracket;
            bracket.moveTo(e->x0, top);
            bracket.lineTo(e->x1, top);
            bracket.lineTo(e->x1, top + 8);
            bracket.lineTo(e->x1 - 5, top + 4);
            bracket.lineTo(e->x0 + 5, top + 4);
            bracket.lineTo(e->x0, top + 8);
            bracket.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(kSummary);
            p.drawPath(bracket);
        } else if (e->milestone) {
            const double s = barH / 2.0 + 1.5;
            QPolygonF diamond;
            diamond << QPointF(e->x0, e->y - s) << QPointF(e->x0 + s, e->y) << QPointF(e->x0, e->y + s)
                    << QPointF(e->x0 - s, e->y);
            if (colouring_.mode == BarColouring::Critical) {
                p.setPen(QPen(critical ? kCriticalEdge : kSummary, 1));
                p.setBrush(critical ? kCritical : kSummary);
            } else {
                const QColor fill = barColours(r).front();
                p.setPen(QPen(fill.darker(150), 1));
                p.setBrush(fill);
            }
            p.drawPolygon(diamond);
            labelX = e->x0 + s + 5;
        } else {
            const QRectF bar(e->x0, e->y - barH / 2.0, std::max(2.0, e->x1 - e->x0), barH);
            if (colouring_.mode == BarColouring::Critical) {
                p.setPen(QPen(critical ? kCriticalEdge : kBarEdge, 1));
                p.setBrush(critical ? kCritical : kBar);
                p.drawRoundedRect(bar, 2, 2);
            } else {
                // One stripe per code, top to bottom, inside one outline.
                const auto fills = barColours(r);
                const double stripe = bar.height() / static_cast<double>(fills.size());
                p.setPen(Qt::NoPen);
                for (size_t i = 0; i < fills.size(); ++i)
                    p.fillRect(QRectF(bar.left(), bar.top() + stripe * static_cast<double>(i), bar.width(), stripe),
                               fills[i]);
                p.setPen(QPen(fills.front().darker(150), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(bar);
            }
            if (t->percentComplete > 0) {
                QRectF done = bar.adjusted(0, barH / 3.0, 0, -barH / 3.0);
                done.setWidth(bar.width() * std::min(100, t->percentComplete) / 100.0);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(30, 30, 30, 170));
                p.drawRect(done);
            }
        }
        if (labelX < width) {
            p.setPen(QColor(60, 60, 60));
            const QString label = e->milestone && !t->summary && t->finish
                                      ? QString::fromStdString(t->name) + "  " +
                                            QString::fromStdString(schedule::formatShortDate(*t->finish))
                                      : QString::fromStdString(t->name);
            p.drawText(QPointF(labelX, e->y + fm.ascent() / 2.0 - 1), fm.elidedText(label, Qt::ElideRight, 260));
        }
    }
    paintLegend(p, width);
}

}  // namespace nodrava::hostapp
