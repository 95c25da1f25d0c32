// Host dialog frame: a QDialog holding one main widget that reports every kind of close.
#ifndef HOST_EXTENDDIALOG_H
#define HOST_EXTENDDIALOG_H

#include <QDialog>
#include <QSize>
#include <QString>

// Declares a dialog frame for one main widget that announces its closing through dlgCloseEvent. In
// Qt, closing a visible dialog goes from closeEvent() through reject() to done(), so one close can
// pass both overrides.
class QCloseEvent;
class QVBoxLayout;

enum enWidgetType
{
    WIDGET_TYPE_NORMAL = 0,
    WIDGET_TYPE_DIALOG = 1
};

class ExtendDialog : public QDialog
{
    Q_OBJECT
public:
    ExtendDialog(QWidget* parent, Qt::WindowFlags flags, enWidgetType type);
    ~ExtendDialog() override;

    void AddMainWidget(QWidget* widget);
    void changeSize(QSize size);
    // Not virtual in QWidget: a call through a QWidget or QDialog pointer reaches Qt's version
    // instead.
    void setWindowTitle(const QString& title);

signals:
    void dlgCloseEvent();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void notifyClosed();

    QVBoxLayout* m_pLayout;
    QWidget* m_pMainWidget;
    enWidgetType m_enType;
    bool m_bCloseNotified;
};

#endif
