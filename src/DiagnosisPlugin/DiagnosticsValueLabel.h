// The label that shows one value read from the device, in both dialogs: plain text a person can
// select with mouse and keyboard once they reach it, with a menu that copies the value or the whole
// page as report lines.
#ifndef DIAGNOSTICSVALUELABEL_H
#define DIAGNOSTICSVALUELABEL_H

#include <QLabel>
#include <QString>

class QMenu;
class QWidget;

class DiagnosticsValueLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DiagnosticsValueLabel(QWidget* parent);

    // For a value that is a table of space-padded columns: its lines stay whole and its columns aligned.
    void showAsTable();

    // Shows a value whose text on screen differs from the report's (a right-to-left layout moves a
    // minus sign): the label shows shown, copying gives report. Any other label just shows shown.
    static void setValue(QLabel* label, const QString& report, const QString& shown);
    // The value as the report writes it: what setValue was given, or the label's text once it changed.
    static QString reportText(const QLabel* label);

    // Tab reaches the value labels below root once a person first presses Tab there; until then they
    // take no focus. Lives as long as root.
    static void offerKeyboard(QWidget* root);

    // The menu a value label shows: "Copy" (the selection, or the whole value) and "Copy all" (pageText).
    static QMenu* createMenu(QLabel* valueLabel);
    // The rows of the label's page as the report writes them, "label value" top to bottom, each line
    // ending in a line feed; a page of a tab widget starts with its tab title.
    static QString pageText(const QWidget* page);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showMenu(const QPoint& at);
    void alignByLayout();

    // Every line of a table as wide as its longest, so that aligning the block to the layout's side keeps
    // its columns under each other in both directions, without the report's leading line feed; the
    // report keeps the lines as they came.
    static QString evenLines(const QString& table);

    QString m_strShown;
    QString m_strReport;
    bool m_bTable = false;
};

#endif
