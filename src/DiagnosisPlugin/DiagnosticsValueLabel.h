// The label that shows one value read from the device, in both dialogs: plain text a person can
// select with mouse and keyboard, with a menu that copies the value or the whole page as report lines.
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

    // The menu a value label shows: "Copy" (the selection, or the whole value) and "Copy all" (pageText).
    static QMenu* createMenu(QLabel* valueLabel);
    // The rows of the label's page as the report writes them, "label value" top to bottom, each line
    // ending in a line feed; a page of a tab widget starts with its tab title.
    static QString pageText(const QWidget* page);

private:
    void showMenu(const QPoint& at);
};

#endif
