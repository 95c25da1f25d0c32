// Value label: device texts are shown exactly as read, never interpreted.
#include "DiagnosticsValueLabel.h"

DiagnosticsValueLabel::DiagnosticsValueLabel(QWidget* parent) : QLabel(parent)
{
    // A device chooses its texts: as rich text, "<img src=...>" would make Qt load a file it names.
    setTextFormat(Qt::PlainText);
}
