// The label that shows one value read from the device, in both dialogs.
#ifndef DIAGNOSTICSVALUELABEL_H
#define DIAGNOSTICSVALUELABEL_H

#include <QLabel>

class DiagnosticsValueLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DiagnosticsValueLabel(QWidget* parent);
};

#endif
