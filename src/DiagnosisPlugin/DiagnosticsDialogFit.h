// Keeps the rows of a diagnostics dialog from being squeezed or cut when larger fonts or long values
// need more room than the dialog's own size: rows first move closer together, then the dialog grows,
// never past the screen's available area. With the usual font and values nothing changes.
#ifndef DIAGNOSTICSDIALOGFIT_H
#define DIAGNOSTICSDIALOGFIT_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

class QDialog;
class QFormLayout;
class QScrollArea;
class QTabWidget;
class QWidget;

class DiagnosticsDialogFit : public QObject
{
    Q_OBJECT
public:
    // The tabbed dialog: frame has its fixed size, the pages of tabs their form rows. Fits every page once,
    // when the frame is first shown (now, if it is shown already); lives as long as the frame.
    // networkRows: for each kind of network, the name labels of the rows it does not show.
    static void watchTabs(QDialog* frame, QTabWidget* tabs, const QList<QStringList>& networkRows);
    // The CDMA dialog: rows is the frame of the form rows, with its fixed size; fits now and whenever
    // its rows change. Its dialog follows the frame's size through its layout, as far as the screen's
    // available area goes: rows that need more scroll.
    static void watchRows(QWidget* rows);

    // Brings the rows of a form closer together, as far as they may come, to fit room; true when they fit.
    static bool tightenToFit(QFormLayout* form, const QSize& room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DiagnosticsDialogFit(QDialog* frame, QTabWidget* tabs, QWidget* rows);

    void schedule();
    void fit();
    void fitTabs();
    void presize();
    void fitRows();
    // The size the page's rows need in room; digitsWidth is the width of a long value that cannot wrap.
    QSize pageNeed(QWidget* page, const QSize& room, int digitsWidth) const;
    // The rows' frame, or the scroll area that holds it, bounded by the room the dialog leaves it on the screen.
    void boundRows(const QSize& need);
    // The largest size the frame may take on its screen.
    QSize screenRoom() const;
    static QSize screenRoom(const QWidget* window);

    QPointer<QDialog> m_pFrame;
    QPointer<QTabWidget> m_pTabs;
    QPointer<QWidget> m_pRows;
    QPointer<QScrollArea> m_pRowsScroll;
    QSize m_baseRows;
    QList<QStringList> m_networkRows;
    bool m_bPending = false;
    bool m_bSettled = false;
};

#endif
