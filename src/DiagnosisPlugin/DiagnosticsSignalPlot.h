// The signal history page: the levels of the last minutes drawn over time, power and quality on their
// own scales, gaps where a value was Unknown, changes of technology, band or cell marked; exact values
// under the pointer or the keyboard cursor, and both copyable. Drawn with QPainter and the palette, so
// it follows a dark theme, a right-to-left layout and a large font.
#ifndef DIAGNOSTICSSIGNALPLOT_H
#define DIAGNOSTICSSIGNALPLOT_H

#include <QPair>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "DiagnosticsSignalHistory.h"

class QMenu;

class DiagnosticsSignalPlot : public QWidget
{
    Q_OBJECT
public:
    explicit DiagnosticsSignalPlot(QWidget* parent = nullptr);

    const DiagnosticsSignalHistory& history() const { return m_history; }
    void append(const DiagnosticsSignalHistory::Sample& sample);
    void markGap() { m_history.markGap(); }

    // The sample nearest to a point of the plot, or -1 when none is near.
    int sampleAt(const QPoint& point) const;
    // Where a sample is drawn along the time axis, or -1 for no such sample.
    int xOf(int index) const;
    // The sample under the cursor (pointer or keyboard), or -1.
    int cursorIndex() const;
    void setCursorIndex(int index);
    // What Copy takes: the sample under the cursor, else nothing.
    QString cursorText() const;
    QMenu* createMenu();
    // A series' colour on the palette in use: the same hues, lighter on a dark background.
    QColor seriesColor(DiagnosticsSignalHistory::Series series) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Layout
    {
        QRect panels[2];
        qint64 startMs = 0;
        qint64 endMs = 0;
        double low[2] = {0, 0};
        double high[2] = {0, 0};
    };
    Layout layoutNow() const;
    double xFor(const Layout& layout, qint64 atMs) const;
    double yFor(const Layout& layout, int panel, double value) const;
    void drawAxes(QPainter& painter, const Layout& layout) const;
    void drawSeries(QPainter& painter, const Layout& layout) const;
    void drawChanges(QPainter& painter, const Layout& layout) const;
    void drawUnits(QPainter& painter, const Layout& layout) const;
    void drawCursor(QPainter& painter, const Layout& layout) const;
    void drawLegend(QPainter& painter) const;
    // Each series of the legend with its place: name, swatch and room, line by line.
    QVector<QPair<int, QRect>> legendItems() const;
    void showCursorTip(const QPoint& global);
    void copyText(const QString& text) const;

    DiagnosticsSignalHistory m_history;
    // The cursor follows its sample's time: older samples leaving the window do not move it.
    qint64 m_cursorMs = -1;
};

#endif
