#pragma once
// The bar chart beside the task sheet: a time scale, one bar per sheet row,
// summaries as brackets, milestones as diamonds, link lines, critical work in
// red. It has no rows of its own: every row's place is read from the sheet, so
// the two can never drift apart while scrolling, collapsing or sorting.

#include "hostapp/BarColouring.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QTableView;

namespace nodrava::hostapp {

class TaskSheetModel;

class GanttChart : public QAbstractScrollArea {
    Q_OBJECT
public:
    GanttChart(QTableView* sheet, TaskSheetModel* model, QWidget* parent = nullptr);

    // Pixels per calendar day at each zoom step.
    static constexpr double kZoomSteps[] = {1.5, 3, 6, 12, 20, 32, 48};
    int zoomStep() const { return zoom_; }
    void setZoomStep(int step);
    void zoomIn() { setZoomStep(zoom_ + 1); }
    void zoomOut() { setZoomStep(zoom_ - 1); }
    double pixelsPerDay() const { return kZoomSteps[zoom_]; }
    // Picks the zoom that shows most of the schedule and scrolls to its start.
    void fitToSchedule();
    // Scrolls so that the bar of the sheet's current row is in view.
    void scrollToCurrentTask();
    // Scrolls so that the given day (days since 1970-01-01) is near the left edge.
    void scrollToDay(std::int64_t day);

    int headerHeight() const;

    // Fill colours of the bars: normal work, and work on the critical path.
    static QColor barColor();
    static QColor criticalColor();

    // Colours the bars by a field instead of by the critical path.
    void setColouring(const BarColouring& colouring);
    const BarColouring& colouring() const { return colouring_; }
    // The fill of a row's bar: one colour, or one per stripe.
    std::vector<QColor> barColours(int row) const;
    // The codes the legend lists, when colouring by code.
    const QStringList& legendCodes() const { return palette_.codes(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class GanttHeader;
    void rebuild();
    void updateScrollRange();
    double xOfMinute(std::int64_t minute) const;
    void paintHeader(QPainter& p, int width);
    void paintLegend(QPainter& p, int width);
    QString fieldTextOf(const schedule::Task& task) const;
    // The codes of the colouring field over every task.
    void collectCodes();

    QTableView* sheet_;
    TaskSheetModel* model_;
    QWidget* header_;
    int zoom_ = 3;
    BarColouring colouring_;
    CodePalette palette_;
    std::int64_t firstDay_ = 0;  // the scale's first day, a Monday
    std::int64_t lastDay_ = 0;
    std::unordered_map<int, int> rowOfUid_;  // UIDs far beyond the schedule's size
    // The row of each UID by index (-1: not shown), when the UIDs are dense
    // enough: every paint looks up both ends of every link.
    std::vector<int> rowOfUidDense_;
    int rowOfUid(int uid) const;
};

}  // namespace nodrava::hostapp
