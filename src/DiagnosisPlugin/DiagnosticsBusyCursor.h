// Shows the busy cursor for as long as an instance lives: the device queries of a page can take a while.
#ifndef DIAGNOSTICSBUSYCURSOR_H
#define DIAGNOSTICSBUSYCURSOR_H

class DiagnosticsBusyCursor
{
public:
    DiagnosticsBusyCursor();
    ~DiagnosticsBusyCursor();
    DiagnosticsBusyCursor(const DiagnosticsBusyCursor&) = delete;
    DiagnosticsBusyCursor& operator=(const DiagnosticsBusyCursor&) = delete;
};

#endif
