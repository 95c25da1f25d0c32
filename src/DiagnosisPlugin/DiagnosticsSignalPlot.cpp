// The signal history page (see the header).
#include "DiagnosticsSignalPlot.h"

#include "DiagnosticsCommon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using History = DiagnosticsSignalHistory;

// The time axis covers at least this much, so a history of one sample still has a width to be
// drawn on.
const qint64 kShortestSpanMs = qint64(60) * 1000;
const qint64 kMinuteMs = qint64(60) * 1000;

// Colours apart for the usual colour-blind readings, each series with its own dash as well.
const QRgb kSeriesColours[History::SeriesCount] = {0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd,
                                                   0xe66100, 0x0f8b8d, 0x8c564b, 0xc2185b};
// Indexed by Series like the colours; the legend draws its swatches from the same table.
const Qt::PenStyle kSeriesDash[History::SeriesCount] = {Qt::SolidLine, Qt::DashLine, Qt::SolidLine,
                                                        Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                        Qt::DotLine, Qt::DashDotLine};

// Every scale covers at least this many dB, in whole steps, so a steady level does not look like noise.
const double kScaleStep[2] = {10.0, 5.0};
// The level marks, as far apart as their labels need: every 10 dBm, 20, 50 or 100; every 5 dB, 10, 20 or 50.
const double kMarkSteps[2][4] = {{10.0, 20.0, 50.0, 100.0}, {5.0, 10.0, 20.0, 50.0}};
// Indexed by Scale, like the other tables of two: the power panel spans at least 30 dBm, the
// quality panel at least 10 dB.
const double kScaleMinSpan[2] = {30.0, 10.0};
// The range of a panel without known values: -120 to -50 and -20 to 0. These are whole steps and
// wider than the minimum span, so the rounding in layoutNow() leaves them as they are.
const double kEmptyLow[2] = {-120.0, -20.0};
const double kEmptyHigh[2] = {-50.0, 0.0};

QString unknownText()
{
    return DiagnosticsCommon::translatedOr(DiagnosticsCommon::kUnknownKey, "Unknown");
}

// Scales the pen with the screen: 1.5 pixels at 96 dpi, 3 at 192, and no thinner than 1.
double lineWidth(const QWidget* widget)
{
    return std::max(1.0, 1.5 * widget->logicalDpiY() / 96.0);
}

// Six significant digits without trailing zeros: a level reads "-90", half a minute "0.5".
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}
}

DiagnosticsSignalPlot::DiagnosticsSignalPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DiagnosticsUIPlugin_signalHistory"));
    setAccessibleName(DiagnosticsCommon::translatedOr("IDS_TAB_SIGNAL_HISTORY", "History"));
    // Without tracking, mouse moves would arrive only while a button is held, and the cursor could
    // not follow the pointer.
    setMouseTracking(true);
    // The arrow and copy keys reach keyPressEvent() only with the focus, which this policy lets
    // both a click and the Tab key give.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // The labels' backing patches and the choice of lighter colours both use the Base colour, so
    // the widget has to be filled with it.
    setBackgroundRole(QPalette::Base);
    // customContextMenuRequested is emitted only under this policy.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A click near a sample moves the cursor there first, so Copy takes the sample under the
        // pointer. Elsewhere the cursor stays where it was.
        if (sampleAt(at) >= 0)
            setCursorIndex(sampleAt(at));
        QMenu* menu = createMenu();
        // popup() returns while the menu is still open, so the menu has to live on the heap and
        // delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(at));
    });
}

void DiagnosticsSignalPlot::append(const DiagnosticsSignalHistory::Sample& sample)
{
    m_history.append(sample);
    // Appending may drop the cursor's sample, or start the history anew after the clock went back.
    // The remembered time is then cleared, so that it cannot match some later sample.
    if (cursorIndex() < 0)
        m_cursorMs = -1;
    update();
}

QSize DiagnosticsSignalPlot::sizeHint() const
{
    // Sizes are counted in characters and text lines, so they grow with the font.
    return QSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 16);
}

QSize DiagnosticsSignalPlot::minimumSizeHint() const
{
    return QSize(fontMetrics().averageCharWidth() * 30, fontMetrics().height() * 10);
}

// Works out the panels, the time range and both level ranges afresh from the widget's size, font
// and history. Painting and the hit test both go through it, so what is drawn and what the pointer
// finds agree.
DiagnosticsSignalPlot::Layout DiagnosticsSignalPlot::layoutNow() const
{
    Layout layout;
    const QFontMetrics metrics = fontMetrics();
    const int gap = metrics.height() / 2;
    // Room for a label of three digits and a minus sign, such as "-120".
    const int axisWidth = metrics.horizontalAdvance(QStringLiteral("-888")) + gap;
    // The legend's lines, then room for the half of the top level's label that stands above its line.
    const QVector<QPair<int, QRect>> legend = legendItems();
    // Derived from the top of the last legend item. With a line height of 16 and a gap of 8, the
    // lines start at 4 and 20, so an item on the second gives (20 - 4) / 16 + 1 = 2. An empty
    // legend still keeps one line free.
    const int legendLines = legend.isEmpty() ? 1 : (legend.constLast().second.top() - gap / 2) / metrics.height() + 1;
    const int top = (legendLines + 1) * metrics.height() + gap;
    const int bottom = 2 * metrics.height() + gap; // tick labels and the time caption
    QRect area = rect().adjusted(gap, top, -gap, -bottom);
    if (layoutDirection() == Qt::RightToLeft)
        area.setRight(area.right() - axisWidth);
    else
        area.setLeft(area.left() + axisWidth);
    // Between the panels a whole line, so the lowest level of one and the highest of the other both read.
    const int between = metrics.height() + gap;
    // The power panel gets three fifths of the height: of 224 pixels with 24 between the panels,
    // 120 go to power and 80 to quality.
    const int powerHeight = (area.height() - between) * 3 / 5;
    layout.panels[History::Power] = QRect(area.left(), area.top(), area.width(), powerHeight);
    layout.panels[History::Quality] = QRect(area.left(), area.top() + powerHeight + between, area.width(),
                                            area.height() - powerHeight - between);

    const QVector<History::Sample>& samples = m_history.samples();
    layout.endMs = samples.isEmpty() ? 0 : samples.constLast().atMs;
    // A history of 20 seconds is stretched to the one-minute minimum, which leaves the older 40
    // seconds of the axis empty. The newest sample stays at the end of the axis.
    const qint64 span = samples.isEmpty() ? kShortestSpanMs
                                          : std::clamp(layout.endMs - samples.constFirst().atMs, kShortestSpanMs,
                                                       History::kWindowMs);
    layout.startMs = layout.endMs - span;

    for (int panel = 0; panel < 2; ++panel) {
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        for (const History::Sample& sample : samples) {
            for (int s = 0; s < History::SeriesCount; ++s) {
                // The panel number doubles as the Scale value: 0 is Power, 1 is Quality.
                if (History::seriesScale(History::Series(s)) != panel || std::isnan(sample.values[s]))
                    continue;
                low = std::min(low, double(sample.values[s]));
                high = std::max(high, double(sample.values[s]));
            }
        }
        // The two infinities are still crossed only if no value was found for this panel.
        if (low > high) {
            low = kEmptyLow[panel];
            high = kEmptyHigh[panel];
        }
        const double step = kScaleStep[panel];
        // Rounds outwards to whole steps: levels from -87 to -71 give -90 to -70.
        low = std::floor(low / step) * step;
        high = std::ceil(high / step) * step;
        bool widenBelow = true;
        // Widens in turn below and above until the minimum span is reached: -90 to -70 becomes
        // -100 to -70. A steady -80 starts with no span at all and also ends at -100 to -70, so
        // yFor() does not divide by zero.
        while (high - low < kScaleMinSpan[panel]) {
            if (widenBelow)
                low -= step;
            else
                high += step;
            widenBelow = !widenBelow;
        }
        layout.low[panel] = low;
        layout.high[panel] = high;
    }
    return layout;
}

// Maps a time linearly onto the panels' width, with the start of the range at share 0 and the
// newest sample at share 1. The first panel serves for both, as they have the same left edge and
// width.
double DiagnosticsSignalPlot::xFor(const Layout& layout, qint64 atMs) const
{
    const QRect& panel = layout.panels[0];
    const double share = double(atMs - layout.startMs) / double(std::max<qint64>(1, layout.endMs - layout.startMs));
    // The newest value sits where reading ends: at the right, or at the left in a right-to-left layout.
    if (layoutDirection() == Qt::RightToLeft)
        return panel.right() - share * panel.width();
    return panel.left() + share * panel.width();
}

// Pixel rows count downwards, so the share is taken off the bottom: -85 on a scale from -100 to
// -70 has share 0.5 and lands in the middle. It needs high above low, which layoutNow() provides.
double DiagnosticsSignalPlot::yFor(const Layout& layout, int panel, double value) const
{
    const QRect& box = layout.panels[panel];
    const double share = (value - layout.low[panel]) / (layout.high[panel] - layout.low[panel]);
    return box.bottom() - share * box.height();
}

// Computes a whole layout for one position; loops over the samples call xFor() with a layout they
// already hold instead.
int DiagnosticsSignalPlot::xOf(int index) const
{
    if (index < 0 || index >= m_history.samples().size())
        return -1;
    return int(std::lround(xFor(layoutNow(), m_history.samples().at(index).atMs)));
}

// Finds the sample nearest to the point, judged by its horizontal distance alone, or -1 when none
// lies within one line height.
int DiagnosticsSignalPlot::sampleAt(const QPoint& point) const
{
    const Layout layout = layoutNow();
    const QRect plot = layout.panels[0].united(layout.panels[1]);
    const int reach = fontMetrics().height();
    if (m_history.samples().isEmpty() || point.x() < plot.left() - reach || point.x() > plot.right() + reach)
        return -1;
    int best = -1;
    // Starting at the reach instead of infinity makes a sample farther away than that no match.
    double bestDistance = reach;
    const QVector<History::Sample>& samples = m_history.samples();
    for (int i = 0; i < samples.size(); ++i) {
        const double distance = std::fabs(xFor(layout, samples.at(i).atMs) - point.x());
        // On equal distance the later sample wins, so of several on one spot the newest is taken.
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The cursor is remembered as a time because indexes shift when old samples are dropped. The
// binary search needs the ascending order that the history keeps; among samples of equal time it
// finds the first.
int DiagnosticsSignalPlot::cursorIndex() const
{
    const QVector<History::Sample>& samples = m_history.samples();
    const auto at = std::lower_bound(samples.cbegin(), samples.cend(), m_cursorMs,
                                     [](const History::Sample& sample, qint64 ms) { return sample.atMs < ms; });
    // The end has to be ruled out before the iterator is read. A time that no longer matches
    // exactly means the sample is gone, and there is no cursor.
    if (m_cursorMs < 0 || at == samples.cend() || at->atMs != m_cursorMs)
        return -1;
    return int(at - samples.cbegin());
}

// An index outside the history removes the cursor, so callers can pass the -1 of sampleAt()
// straight on.
void DiagnosticsSignalPlot::setCursorIndex(int index)
{
    const bool valid = index >= 0 && index < m_history.samples().size();
    m_cursorMs = valid ? m_history.samples().at(index).atMs : -1;
    // Screen readers get the same text as the tooltip, since the painted cursor tells them
    // nothing.
    setAccessibleDescription(cursorText());
    update();
}

QString DiagnosticsSignalPlot::cursorText() const
{
    return m_history.sampleText(cursorIndex(), unknownText());
}

void DiagnosticsSignalPlot::copyText(const QString& text) const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// The menu is a child of this widget, and its caller arranges for it to be deleted sooner. Which
// entries are enabled is settled now, at creation.
QMenu* DiagnosticsSignalPlot::createMenu()
{
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(DiagnosticsCommon::translatedOr("IDS_DIAG_COPY", "Copy"));
    copy->setEnabled(cursorIndex() >= 0);
    connect(copy, &QAction::triggered, this, [this]() { copyText(cursorText()); });
    QAction* copyAll = menu->addAction(DiagnosticsCommon::translatedOr("IDS_DIAG_COPY_ALL", "Copy all"));
    copyAll->setEnabled(!m_history.samples().isEmpty());
    // The text is built when the entry is chosen, so samples that arrive while the menu is open
    // are included.
    connect(copyAll, &QAction::triggered, this, [this]() { copyText(m_history.tableText()); });
    return menu;
}

void DiagnosticsSignalPlot::showCursorTip(const QPoint& global)
{
    const QString text = cursorText();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, text, this);
}

void DiagnosticsSignalPlot::mouseMoveEvent(QMouseEvent* event)
{
    const int index = sampleAt(event->pos());
    // Moves that stay with the same sample skip the repaint; the tooltip still follows the
    // pointer. Moving out of reach of the samples removes the cursor.
    if (index != cursorIndex())
        setCursorIndex(index);
    showCursorTip(mapToGlobal(event->pos()));
}

void DiagnosticsSignalPlot::leaveEvent(QEvent* event)
{
    // Only the tooltip goes. The cursor stays, so the keys can go on from it after the pointer has
    // left.
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

void DiagnosticsSignalPlot::keyPressEvent(QKeyEvent* event)
{
    const int count = m_history.samples().size();
    if (event->matches(QKeySequence::Copy)) {
        // With a cursor the copy key takes that one sample, without one the whole table.
        copyText(cursorIndex() >= 0 ? cursorText() : m_history.tableText());
        return;
    }
    // The arrows move the cursor the way they point on the screen, whichever way time runs.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int index = cursorIndex();
    switch (event->key()) {
    case Qt::Key_Left:
        // Without a cursor either arrow starts at the newest sample. Otherwise Left goes to the
        // older neighbour, or to the newer one in a right-to-left layout, where time runs
        // leftwards.
        index = index < 0 ? count - 1 : index + (rtl ? 1 : -1);
        break;
    case Qt::Key_Right:
        index = index < 0 ? count - 1 : index + (rtl ? -1 : 1);
        break;
    case Qt::Key_Home:
        // Home is the oldest sample and End the newest, in both layout directions.
        index = 0;
        break;
    case Qt::Key_End:
        index = count - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // This has to come before the clamp, whose upper limit would be -1 and so below its lower one.
    // Keys not handled here were already passed on above.
    if (count == 0)
        return;
    // Stops at the ends instead of wrapping: with five samples, Right from index 4 asks for 5 and
    // stays at 4.
    setCursorIndex(std::clamp(index, 0, count - 1));
    // A key press has no pointer position, so the tooltip is placed at the cursor line, halfway
    // down the upper panel.
    const QRect& panel = layoutNow().panels[0];
    showCursorTip(mapToGlobal(QPoint(xOf(cursorIndex()), panel.center().y())));
}

QColor DiagnosticsSignalPlot::seriesColor(DiagnosticsSignalHistory::Series series) const
{
    const QColor colour(kSeriesColours[series]);
    // On a dark background the same hues, lighter, keep their contrast.
    return palette().color(QPalette::Base).lightness() < 128 ? colour.lighter(160) : colour;
}

void DiagnosticsSignalPlot::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout layout = layoutNow();
    // The axes come first, so that all else is drawn over the grid.
    drawAxes(painter, layout);
    if (m_history.samples().isEmpty()) {
        drawUnits(painter, layout);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(layout.panels[0], Qt::AlignCenter,
                         DiagnosticsCommon::translatedOr("IDS_DIAG_NO_HISTORY", "No signal values yet"));
        return;
    }
    // The order decides what covers what: the lines run over the change marks and their labels,
    // the unit labels lie over the lines, and the cursor with its dots lies over the plot.
    drawChanges(painter, layout);
    drawSeries(painter, layout);
    drawUnits(painter, layout);
    drawCursor(painter, layout);
    drawLegend(painter);
}

void DiagnosticsSignalPlot::drawUnits(QPainter& painter, const Layout& layout) const
{
    // In the panel's first corner, over the oldest values, on the background so a line does not cross it.
    QColor behind = palette().color(QPalette::Base);
    // Mostly opaque, so the label reads well while a line behind it still shows faintly.
    behind.setAlpha(200);
    const QFontMetrics metrics = fontMetrics();
    const char* const units[2] = {"dBm", "dB"};
    for (int panel = 0; panel < 2; ++panel) {
        const QRect& box = layout.panels[panel];
        const QString unit = QLatin1String(units[panel]);
        // The box is placed at 0 and then moved to the left or right corner, which keeps its width
        // the same in both layouts.
        QRect label(0, box.top() + 1, metrics.horizontalAdvance(unit) + metrics.height() / 2, metrics.height());
        if (layoutDirection() == Qt::RightToLeft)
            label.moveRight(box.right() - 1);
        else
            label.moveLeft(box.left() + 1);
        painter.fillRect(label, behind);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(label, Qt::AlignCenter, unit);
    }
}

void DiagnosticsSignalPlot::drawAxes(QPainter& painter, const Layout& layout) const
{
    const QColor text = palette().color(QPalette::Text);
    QColor grid = text;
    grid.setAlpha(50);
    const QFontMetrics metrics = fontMetrics();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int gap = metrics.height() / 2;
    for (int panel = 0; panel < 2; ++panel) {
        const QRect& box = layout.panels[panel];
        painter.setPen(QPen(grid, 1));
        // Marks far enough apart for their labels, in steps of the scale's unit, two or five of them.
        const double perUnit = box.height() / (layout.high[panel] - layout.low[panel]);
        double tick = kScaleStep[panel];
        for (const double candidate : kMarkSteps[panel]) {
            // Takes the first step that leaves one and a half text lines between marks, or the
            // coarsest if none does. At 120 pixels for -120 to -50 and a line height of 16, a step
            // of 10 gives about 17 pixels, short of 24; a step of 20 gives about 34 and is chosen.
            tick = candidate;
            if (tick * perUnit >= 1.5 * metrics.height())
                break;
        }
        // On whole multiples of the mark's step: -60, -80, -100, not -70, -90.
        const double first = std::floor(layout.high[panel] / tick + 1e-9) * tick;
        // In that example the first mark is at -60 and (-60 + 120) / 20 = 3 further steps end at
        // -120. The small addition keeps a mark lying exactly on the edge from being lost to
        // rounding, and counting whole steps keeps errors from adding up.
        const int steps = int(std::floor((first - layout.low[panel]) / tick + 1e-9));
        for (int step = 0; step <= steps; ++step) {
            const double level = first - step * tick;
            const int y = int(std::lround(yFor(layout, panel, level)));
            painter.setPen(QPen(grid, 1));
            painter.drawLine(box.left(), y, box.right(), y);
            painter.setPen(text);
            // Numbers read left to right in every layout: "-90", never "90-".
            const QString label = numberText(level);
            // The box is far wider than a label needs; the alignment pushes the text to the side
            // next to the panel.
            const QRect labelBox = rtl ? QRect(box.right() + gap / 2, y - metrics.height() / 2, 10 * metrics.height(),
                                               metrics.height())
                                       : QRect(box.left() - gap / 2 - 10 * metrics.height(), y - metrics.height() / 2,
                                               10 * metrics.height(), metrics.height());
            painter.setLayoutDirection(Qt::LeftToRight);
            const Qt::Alignment alignment = Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight);
            painter.drawText(labelBox, static_cast<int>(alignment), label);
            // The painter is shared with the drawing that follows, so the widget's own direction
            // is put back.
            painter.setLayoutDirection(layoutDirection());
        }
        painter.setPen(QPen(grid, 1));
        painter.drawRect(box);
    }

    // Minutes before the newest value, one mark a minute (half a minute on a short history).
    const qint64 span = layout.endMs - layout.startMs;
    // A span of 90 seconds gets marks at 0, 0.5, 1 and 1.5 minutes; the full ten minutes get
    // eleven, from 0 to 10.
    const qint64 step = span <= 2 * kMinuteMs ? kMinuteMs / 2 : kMinuteMs;
    const QRect& lower = layout.panels[1];
    // Counting back from the newest sample keeps the 0 mark at the end of the axis.
    for (qint64 ago = 0; ago <= span; ago += step) {
        const int x = int(std::lround(xFor(layout, layout.endMs - ago)));
        painter.setPen(QPen(grid, 1));
        painter.drawLine(x, layout.panels[0].top(), x, lower.bottom());
        painter.setPen(text);
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(QRect(x - 3 * metrics.height(), lower.bottom() + 2, 6 * metrics.height(), metrics.height()),
                         Qt::AlignCenter, numberText(double(ago) / kMinuteMs));
        painter.setLayoutDirection(layoutDirection());
    }
    // The caption takes the second of the two text lines that layoutNow() leaves below the panels.
    painter.drawText(QRect(lower.left(), lower.bottom() + 2 + metrics.height(), lower.width(), metrics.height()),
                     Qt::AlignCenter, DiagnosticsCommon::translatedOr("IDS_DIAG_MINUTES_AGO", "minutes ago"));
}

// Builds one path per series, broken at Unknown values and gaps. Samples that share a pixel column
// are merged into the range they cover, and a value without neighbours is drawn as a dot.
void DiagnosticsSignalPlot::drawSeries(QPainter& painter, const Layout& layout) const
{
    const QVector<History::Sample>& samples = m_history.samples();
    const double width = lineWidth(this);
    // More samples than pixels (ten minutes at a short period): the line zigzags through each pixel
    // column's range, and a wide pen's outline of that costs the GUI a tenth of a second; a one-pixel
    // cosmetic pen draws the same range in a millisecond.
    const bool dense = samples.size() > layout.panels[0].width();
    for (int s = 0; s < History::SeriesCount; ++s) {
        const auto series = History::Series(s);
        const int panel = History::seriesScale(series);
        QPen pen(seriesColor(series), dense ? 1.0 : width, kSeriesDash[s]);
        pen.setCapStyle(Qt::RoundCap);
        pen.setCosmetic(dense);
        painter.setPen(pen);
        // Each series is clipped to its own panel, widened by the pen's width so that a line along
        // the edge is not cut in half.
        painter.setClipRect(layout.panels[panel].adjusted(0, -int(width), 0, int(width)));
        QPainterPath path;
        // True while the current run has a point that the next one may be joined to.
        bool open = false;
        // Several samples to one pixel column (ten minutes at a short period) are drawn as the column's
        // range: the same to the eye, and the pen strokes a few segments a column, not one a sample.
        long column = 0;
        double columnX = 0;
        double low = 0;
        double high = 0;
        double last = 0;
        bool pending = false;
        // Draws the merged column from its smallest to its largest y and ends on the last sample,
        // where the next segment must begin. For y values 50, 40, 60 and 55 in one column, the
        // path has already reached 50 and then goes to 40, 60 and 55.
        const auto flush = [&]() {
            if (!pending)
                return;
            path.lineTo(columnX, low);
            path.lineTo(columnX, high);
            path.lineTo(columnX, last);
            pending = false;
        };
        for (int i = 0; i < samples.size(); ++i) {
            const History::Sample& sample = samples.at(i);
            // A known value after a gap also ends the run, but unlike an Unknown one it goes on
            // below to start a new run.
            if (std::isnan(sample.values[s]) || sample.afterGap) {
                flush();
                open = false;
            }
            if (std::isnan(sample.values[s]))
                continue;
            const QPointF point(xFor(layout, sample.atMs), yFor(layout, panel, sample.values[s]));
            // A run of one point would be a move without a line, which draws nothing, so it is
            // recognised here by looking at the next sample.
            const bool alone = !open && (i + 1 >= samples.size() || std::isnan(samples.at(i + 1).values[s])
                                         || samples.at(i + 1).afterGap);
            const long pointColumn = std::lround(point.x());
            if (alone) {
                // A value between two Unknown ones is still shown: as a dot.
                painter.setBrush(pen.color());
                painter.drawEllipse(point, width * 1.5, width * 1.5);
                // A brush left set would fill the area of the path drawn at the end.
                painter.setBrush(Qt::NoBrush);
            } else if (open && pointColumn == column) {
                // These are pixel rows, so low is the higher level on the screen.
                low = std::min(low, point.y());
                high = std::max(high, point.y());
                last = point.y();
                pending = true;
            } else {
                // The merged column has to be finished before the path leaves it.
                flush();
                if (open)
                    path.lineTo(point);
                else
                    path.moveTo(point);
                column = pointColumn;
                columnX = point.x();
                // The new point is in the path already, so nothing is pending until a second
                // sample falls into its column.
                low = high = last = point.y();
            }
            // This holds after a dot as well, though the dot is not in the path: the next sample
            // is then Unknown or follows a gap, and either one closes the run first.
            open = true;
        }
        // The last column has no later point to trigger its drawing.
        flush();
        painter.drawPath(path);
        // What is drawn after the series reaches beyond a single panel, so the clip must not stay.
        painter.setClipping(false);
    }
}

void DiagnosticsSignalPlot::drawChanges(QPainter& painter, const Layout& layout) const
{
    QColor mark = palette().color(QPalette::Text);
    mark.setAlpha(160);
    QColor behind = palette().color(QPalette::Base);
    behind.setAlpha(200);
    const QFontMetrics metrics = fontMetrics();
    const int top = layout.panels[0].top();
    const int bottom = layout.panels[1].bottom();
    // Technologies on the first line of labels, a new band or cell on the second: a cell change
    // beside a technology change does not hide it.
    QRect lastLabel[2];
    for (const History::Sample& sample : m_history.samples()) {
        // The flags were set when the sample was appended, so a change stays marked even after the
        // sample before it has left the window.
        if (!sample.changed)
            continue;
        const int x = int(std::lround(xFor(layout, sample.atMs)));
        painter.setPen(QPen(mark, 1, Qt::DashLine));
        painter.drawLine(x, top, x, bottom);
        for (int line = 0; line < 2; ++line) {
            QString label;
            // When the band and the cell change together, the second line names the band; the
            // cursor's text has both.
            if (line == 0 && (sample.changed & History::TechnologyChanged))
                label = sample.technology;
            else if (line == 1 && (sample.changed & History::BandChanged))
                label = sample.band;
            else if (line == 1 && (sample.changed & History::CellChanged))
                label = sample.cell;
            // A flag is set only along with a known text, so an empty label means this line has
            // nothing to report.
            if (label.isEmpty())
                continue;
            QRect box(0, top + 1 + line * metrics.height(), metrics.horizontalAdvance(label) + 4, metrics.height());
            // After the mark as text runs, or before it where the panel ends.
            const bool before = layoutDirection() == Qt::RightToLeft;
            if (before)
                box.moveRight(x - 2);
            else
                box.moveLeft(x + 2);
            // With the mark at x = 300 and a label 40 wide, the box covers 302 to 341. If the
            // panel ends at 320, the box moves to the other side and covers 259 to 298.
            if (!layout.panels[0].contains(box)) {
                if (before)
                    box.moveLeft(x + 2);
                else
                    box.moveRight(x - 2);
            }
            // A label that would overlap the one before it on its line, or that fits on neither
            // side, is left out; its dashed mark is already drawn. The first label meets an empty
            // rectangle, which intersects nothing.
            if (box.intersects(lastLabel[line]) || !layout.panels[0].contains(box))
                continue;
            painter.fillRect(box, behind);
            painter.setPen(mark);
            painter.drawText(box, Qt::AlignCenter, label);
            lastLabel[line] = box;
        }
    }
}

// Draws one line through both panels and a dot on each value known at that moment, in the colour
// of its series. At 96 dpi a dot's radius is 2 * 1.5 = 3 pixels.
void DiagnosticsSignalPlot::drawCursor(QPainter& painter, const Layout& layout) const
{
    const int index = cursorIndex();
    if (index < 0)
        return;
    const History::Sample& sample = m_history.samples().at(index);
    const double x = xFor(layout, sample.atMs);
    painter.setPen(QPen(palette().color(QPalette::Highlight), lineWidth(this)));
    painter.drawLine(QPointF(x, layout.panels[0].top()), QPointF(x, layout.panels[1].bottom()));
    for (int s = 0; s < History::SeriesCount; ++s) {
        if (std::isnan(sample.values[s]))
            continue;
        const int panel = History::seriesScale(History::Series(s));
        painter.setBrush(seriesColor(History::Series(s)));
        painter.drawEllipse(QPointF(x, yFor(layout, panel, sample.values[s])), 2 * lineWidth(this),
                            2 * lineWidth(this));
    }
    // Leaves the painter without a fill for whatever is drawn next.
    painter.setBrush(Qt::NoBrush);
}

// layoutNow() takes the legend's height from these items and drawLegend() paints them, so both see
// the same line breaks. It must work without a layout: calling layoutNow() from here would recurse
// without end.
QVector<QPair<int, QRect>> DiagnosticsSignalPlot::legendItems() const
{
    // The series the history holds, in lines as wide as the plot: eight names do not fit one line.
    QVector<QPair<int, QRect>> items;
    const QFontMetrics metrics = fontMetrics();
    const int gap = metrics.height() / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int at = gap;
    int y = gap / 2;
    for (int s = 0; s < History::SeriesCount; ++s) {
        if (!m_history.hasValues(History::Series(s)))
            continue;
        // Room for the line sample, half a gap, the name, and a whole gap before the next item.
        const int itemWidth = 2 * metrics.height() + gap / 2
                              + metrics.horizontalAdvance(QLatin1String(History::seriesName(History::Series(s)))) + gap;
        // In a width of 300 with a gap of 8 and items 100 wide, the third would end at 308, beyond
        // 292, and starts a new line. An item too wide for any line stays at the start of its own,
        // so no empty line comes before it.
        if (at > gap && at + itemWidth > width() - gap) {
            at = gap;
            y += metrics.height();
        }
        // In a right-to-left layout the position is counted from the right edge: the first of
        // those items starts at 300 - 8 - 100 = 192.
        const QRect item(rtl ? width() - at - itemWidth : at, y, itemWidth, metrics.height());
        items.append(qMakePair(s, item));
        at += itemWidth;
    }
    return items;
}

void DiagnosticsSignalPlot::drawLegend(QPainter& painter) const
{
    const QFontMetrics metrics = fontMetrics();
    const int gap = metrics.height() / 2;
    const int swatch = 2 * metrics.height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (const auto& entry : legendItems()) {
        const auto series = History::Series(entry.first);
        const QRect& item = entry.second;
        // The line sample stands on the side where reading starts, and the name follows it.
        const QRect line = rtl ? QRect(item.right() - swatch, item.top(), swatch, item.height())
                               : QRect(item.left(), item.top(), swatch, item.height());
        // The same colour and dash as the plotted line, so the two can be matched without relying
        // on colour alone.
        painter.setPen(QPen(seriesColor(series), lineWidth(this), kSeriesDash[series]));
        painter.drawLine(line.left(), line.center().y(), line.right(), line.center().y());
        painter.setPen(palette().color(QPalette::Text));
        const QRect label = rtl ? QRect(item.left(), item.top(), item.width() - swatch - gap / 2, item.height())
                                : QRect(line.right() + gap / 2, item.top(), item.width() - swatch - gap / 2, item.height());
        // AlignLeading follows the painter's layout direction, which keeps the name next to its
        // line sample in both layouts.
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeading, QLatin1String(History::seriesName(series)));
    }
}
