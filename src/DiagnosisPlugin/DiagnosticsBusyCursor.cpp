// The busy cursor around a page load or a Refresh; nested instances stack as Qt's override cursors do.
#include "DiagnosticsBusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

DiagnosticsBusyCursor::DiagnosticsBusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

DiagnosticsBusyCursor::~DiagnosticsBusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
