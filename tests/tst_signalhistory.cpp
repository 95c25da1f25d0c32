// The signal history and its plot: levels as the dialog shows them, the ten-minute window and the
// size bound, changes and gaps, exact values under the cursor and in the copies, the plot's
// direction in a right-to-left layout and its contrast on a light and a dark palette.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPalette>
#include <QtTest>

#include <cmath>

#include "DiagnosticsSignalPlot.h"

using History = DiagnosticsSignalHistory;

namespace
{
const qint64 kStart = 1798200000000; // some time in 2026

History::Sample sample(qint64 atMs, float rssi, const QString& technology = QStringLiteral("LTE"),
                       const QString& cell = QStringLiteral("01A2"))
{
    History::Sample s;
    s.atMs = atMs;
    s.values[History::Rssi] = rssi;
    s.technology = technology;
    s.cell = cell;
    return s;
}

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}
}

class tst_SignalHistory : public QObject
{
    Q_OBJECT

private slots:
    void parseLevel_data();
    void parseLevel();
    void windowAndBound_data();
    void windowAndBound();
    void changesAndGaps();
    void exactValues();
    void hoverAndCopy();
    void timeRunsTowardsTheReadingEnd_data();
    void timeRunsTowardsTheReadingEnd();
    void readableOnEveryPalette_data();
    void readableOnEveryPalette();
};

void tst_SignalHistory::parseLevel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("bound");

    QTest::newRow("dBm level") << "-71dBm" << true << -71.0f << 0;
    QTest::newRow("lowest, capped") << "<= -113dBm" << true << -113.0f << -1;
    QTest::newRow("highest, capped") << ">= -51dBm" << true << -51.0f << 1;
    QTest::newRow("TD-SCDMA highest") << ">=-25dBm" << true << -25.0f << 1;
    QTest::newRow("plain decimal") << "-95" << true << -95.0f << 0;
    QTest::newRow("full 16-bit range") << "-32768" << true << -32768.0f << 0;
    QTest::newRow("Unknown key") << "IDS_MAINFRM_UNKNOWN" << false << 0.0f << 0;
    QTest::newRow("translated Unknown") << "Unbekannt" << false << 0.0f << 0;
    QTest::newRow("empty") << "" << false << 0.0f << 0;
    QTest::newRow("not implemented") << "not implement" << false << 0.0f << 0;
    QTest::newRow("not a number") << "nan" << false << 0.0f << 0;
    QTest::newRow("infinite") << "inf" << false << 0.0f << 0;
}

void tst_SignalHistory::parseLevel()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);
    QFETCH(int, bound);

    float parsed = 0;
    qint8 capped = 0;
    QCOMPARE(History::parseLevel(text, &parsed, &capped), ok);
    if (ok) {
        QCOMPARE(parsed, value);
        QCOMPARE(int(capped), bound);
    }
}

void tst_SignalHistory::windowAndBound_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("stepMs");
    QTest::addColumn<int>("kept");

    // Two seconds apart for twelve minutes: the last ten minutes stay, the first sample at the edge.
    QTest::newRow("shipped period") << 361 << qint64(2000) << 301;
    QTest::newRow("shortest period") << 3000 << qint64(250) << 2401;
    // A clock that runs too fast for the window must not grow the history without end.
    QTest::newRow("samples a millisecond apart") << 5000 << qint64(1) << History::kMaxSamples;
}

void tst_SignalHistory::windowAndBound()
{
    QFETCH(int, count);
    QFETCH(qint64, stepMs);
    QFETCH(int, kept);

    History history;
    for (int i = 0; i < count; ++i)
        history.append(sample(kStart + i * stepMs, -70));
    QCOMPARE(history.samples().size(), kept);
    const qint64 newest = kStart + (count - 1) * stepMs;
    QCOMPARE(history.samples().constLast().atMs, newest);
    QVERIFY(history.samples().constFirst().atMs >= newest - History::kWindowMs);

    // A clock set back: what came before cannot be placed, the history starts anew.
    history.append(sample(kStart - 1000, -80));
    QCOMPARE(history.samples().size(), 1);
}

void tst_SignalHistory::changesAndGaps()
{
    History history;
    history.append(sample(kStart, -70, "LTE", "01A2"));
    history.append(sample(kStart + 2000, -71, "LTE", "01A2"));
    // Unknown technology and cell in between: a gap in what is known, not a change.
    history.append(sample(kStart + 4000, NAN, QString(), QString()));
    history.append(sample(kStart + 6000, -72, "LTE", "01A2"));
    history.append(sample(kStart + 8000, -90, "WCDMA", "01A2"));
    history.append(sample(kStart + 10000, -91, "WCDMA", "7F00"));
    history.markGap();
    history.append(sample(kStart + 30000, -92, "WCDMA", "7F00"));
    history.append(sample(kStart + 32000, -93, "WCDMA", "7F00"));
    // Four periods and more without a reading (the computer slept): a gap, though nobody paused.
    history.append(sample(kStart + 45000, -94, "WCDMA", "7F00"));

    const auto& s = history.samples();
    QCOMPARE(s.size(), 9);
    QVERIFY(!s.at(7).afterGap);
    QVERIFY(s.at(8).afterGap);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(s.at(i).change.isEmpty(), qPrintable(s.at(i).change));
    QCOMPARE(s.at(4).change, QStringLiteral("IDS_DIAG_NETWORK_TYPE LTE \u2192 WCDMA"));
    QCOMPARE(s.at(5).change, QStringLiteral("IDS_DIAG_CELL_ID 01A2 \u2192 7F00"));
    QVERIFY(std::isnan(s.at(2).values[History::Rssi]));
    QVERIFY(!s.at(5).afterGap);
    QVERIFY(s.at(6).afterGap);
    QVERIFY(s.at(6).change.isEmpty());
    // Equal texts are one copy, however long the history.
    QCOMPARE(s.at(6).cell.constData(), s.at(5).cell.constData());
}

void tst_SignalHistory::exactValues()
{
    History history;
    History::Sample first = sample(kStart, -113);
    first.bounds[History::Rssi] = -1;
    first.values[History::Rsrq] = -10.5f;
    history.append(first);
    History::Sample second = sample(kStart + 2000, NAN, "LTE", "01A2");
    second.values[History::Rsrq] = -11;
    history.append(second);

    const QString firstText = history.sampleText(0, QStringLiteral("Unknown"));
    QVERIFY2(firstText.contains(QStringLiteral("RSSI: <= -113 dBm")), qPrintable(firstText));
    QVERIFY2(firstText.contains(QStringLiteral("RSRQ: -10.5 dB")), qPrintable(firstText));
    QVERIFY2(firstText.contains(QStringLiteral("LTE")), qPrintable(firstText));
    QVERIFY2(firstText.contains(QStringLiteral("01A2")), qPrintable(firstText));
    // Only the series the history holds, an Unknown one said as such.
    QVERIFY2(!firstText.contains(QStringLiteral("RSCP")), qPrintable(firstText));
    QVERIFY2(history.sampleText(1, QStringLiteral("Unknown")).contains(QStringLiteral("RSSI: Unknown")),
             qPrintable(history.sampleText(1, QStringLiteral("Unknown"))));

    const QStringList table = history.tableText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(table.size(), 3);
    QCOMPARE(table.at(0), QStringLiteral("time\ttechnology\tband\tcell\tRSSI\tRSCP\tRSRP\tRSRQ\tSINR\tNR_RSRP\tNR_RSRQ\tNR_SINR"));
    QCOMPARE(table.at(1), QStringLiteral("2026-12-25T12:00:00.000Z\tLTE\t\t01A2\t<=-113\t\t\t-10.5\t\t\t\t"));
    QCOMPARE(table.at(2), QStringLiteral("2026-12-25T12:00:02.000Z\tLTE\t\t01A2\t\t\t\t-11\t\t\t\t"));
}

void tst_SignalHistory::hoverAndCopy()
{
    DiagnosticsSignalPlot plot;
    QCOMPARE(plot.objectName(), QStringLiteral("DiagnosticsUIPlugin_signalHistory"));
    plot.resize(480, 320);
    for (int i = 0; i < 30; ++i)
        plot.append(sample(kStart + i * 2000, float(-60 - i)));
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));

    // The pointer over the tenth sample: the cursor takes it, and its exact values are there to read.
    const int x = plot.xOf(9);
    QTest::mouseMove(&plot, QPoint(x, plot.height() / 3));
    QTRY_COMPARE(plot.cursorIndex(), 9);
    QVERIFY2(plot.cursorText().contains(QStringLiteral("RSSI: -69 dBm")), qPrintable(plot.cursorText()));

    // New readings push old ones along; the cursor stays on its sample.
    plot.append(sample(kStart + 30 * 2000, -50));
    QCOMPARE(plot.cursorIndex(), 9);
    QVERIFY(plot.cursorText().contains(QStringLiteral("RSSI: -69 dBm")));

    // The keyboard moves it the way the arrow points.
    plot.setFocus();
    QTest::keyClick(&plot, Qt::Key_Right);
    QCOMPARE(plot.cursorIndex(), 10);
    QTest::keyClick(&plot, Qt::Key_C, Qt::ControlModifier);
    QVERIFY2(QApplication::clipboard()->text().contains(QStringLiteral("RSSI: -70 dBm")),
             qPrintable(QApplication::clipboard()->text()));

    std::unique_ptr<QMenu> menu(plot.createMenu());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    actions.at(1)->trigger();
    const QStringList table = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(table.size(), 32);
    QVERIFY(table.at(10).contains(QStringLiteral("\t-69\t")));
}

void tst_SignalHistory::timeRunsTowardsTheReadingEnd_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void tst_SignalHistory::timeRunsTowardsTheReadingEnd()
{
    QFETCH(Qt::LayoutDirection, direction);

    DiagnosticsSignalPlot plot;
    plot.setLayoutDirection(direction);
    plot.resize(480, 320);
    for (int i = 0; i < 5; ++i)
        plot.append(sample(kStart + i * 2000, -70));
    // The newest value stands where a line of text ends; the oldest where it begins.
    if (direction == Qt::LeftToRight)
        QVERIFY(plot.xOf(4) > plot.xOf(0));
    else
        QVERIFY(plot.xOf(4) < plot.xOf(0));
    QCOMPARE(plot.sampleAt(QPoint(plot.xOf(3), 100)), 3);
    // Left goes left on the screen: to older values, or in a right-to-left layout to newer ones.
    plot.setCursorIndex(2);
    QTest::keyClick(&plot, Qt::Key_Left);
    QCOMPARE(plot.cursorIndex(), direction == Qt::LeftToRight ? 1 : 3);
}

void tst_SignalHistory::readableOnEveryPalette_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light theme") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark theme") << QColor(0x20, 0x20, 0x24) << QColor(0xe8, 0xe8, 0xe8);
}

void tst_SignalHistory::readableOnEveryPalette()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);

    DiagnosticsSignalPlot plot;
    QPalette palette = plot.palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    plot.setPalette(palette);
    plot.resize(480, 320);
    for (int i = 0; i < 20; ++i)
        plot.append(sample(kStart + i * 2000, -70));
    // The background is the palette's, and every series stands out from it at least as WCAG asks of
    // graphics and large text.
    const QImage image = plot.grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2, 2), base);
    for (int series = 0; series < History::SeriesCount; ++series) {
        const QColor colour = plot.seriesColor(History::Series(series));
        QVERIFY2(contrast(colour, base) >= 3.0, qPrintable(QStringLiteral("%1 %2 on %3: %4")
                                                               .arg(QLatin1String(History::seriesName(History::Series(series))),
                                                                    colour.name(), base.name())
                                                               .arg(contrast(colour, base))));
    }
}

QTEST_MAIN(tst_SignalHistory)
#include "tst_signalhistory.moc"
