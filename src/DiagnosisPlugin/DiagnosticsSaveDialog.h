// The question for a report's file name, window-modal to a dialog frame that the host may close or
// take down while the question is open.
#ifndef DIAGNOSTICSSAVEDIALOG_H
#define DIAGNOSTICSSAVEDIALOG_H

#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QWidget;

class DiagnosticsSaveDialog : public QObject
{
    Q_OBJECT
public:
    // The chosen file; a null text when the person cancelled or the frame went away meanwhile. The
    // question starts in the home folder with a dated name, and comes back for a name holding * or ?.
    static QString getSaveFileName(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DiagnosticsSaveDialog(QWidget* frame);
    ~DiagnosticsSaveDialog() override;
    void releaseFileDialogs();

    QPointer<QWidget> m_pFrame;
    bool m_bFrameGone;
};

#endif
