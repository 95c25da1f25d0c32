// Keeps the rows of a diagnostics dialog from being squeezed or cut when larger fonts or long values
// need more room than the dialog's own size: rows first move closer together, then the dialog grows.
// With the usual font and values nothing changes.
#ifndef DIAGNOSTICSDIALOGFIT_H
#define DIAGNOSTICSDIALOGFIT_H

#include <QObject>
#include <QPointer>
#include <QSize>

class QDialog;
class QFormLayout;
class QTabWidget;
class QWidget;

class DiagnosticsDialogFit : public QObject
{
    Q_OBJECT
public:
    // The tabbed dialog: frame has its fixed size, the pages of tabs their form rows. Fits whenever the
    // frame is shown, a page's rows change or another tab comes to the front; lives as long as the frame.
    static void watchTabs(QDialog* frame, QTabWidget* tabs);
    // The CDMA dialog: rows is the frame of the form rows, with its fixed size; fits now and whenever
    // its rows change. Its dialog follows the frame's size through its layout.
    static void watchRows(QWidget* rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DiagnosticsDialogFit(QDialog* frame, QTabWidget* tabs, QWidget* rows);

    void schedule();
    void fit();
    void fitTabs();
    void fitRows();
    QSize pageNeed(QWidget* page, const QSize& room) const;

    QPointer<QDialog> m_pFrame;
    QPointer<QTabWidget> m_pTabs;
    QPointer<QWidget> m_pRows;
    QSize m_baseRows;
    bool m_bPending = false;
};

#endif
