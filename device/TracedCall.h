// The call trace line of one device library function, whatever backend answers it:
// the name, the by-value arguments in order, the return code (`NetSrv_SetCSRegReport 2 -> 0`).
#ifndef TRACEDCALL_H
#define TRACEDCALL_H

#include <QString>
#include <QStringList>

class TracedCall
{
public:
    // function: the library function's name without its prefix.
    explicit TracedCall(const char* function);

    TracedCall& arg(int value);
    TracedCall& arg(const char* text);

    // Writes the line to the call trace (DIAG_SIM_TRACE), keeps why a failed call failed, returns code.
    int returns(int code) const;

private:
    QString m_function;
    QStringList m_arguments;
};

#endif
