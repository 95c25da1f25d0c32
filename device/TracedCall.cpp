// Trace lines of the device library's calls.
#include "TracedCall.h"

#include "CallFailure.h"
#include "DeviceProfile.h"

namespace
{

// Texts in the trace are quoted; bytes that would break the line are escaped.
QString quotedArgument(const char* text)
{
    // Unquoted, so a null pointer differs from the text "NULL".
    if (!text)
        return QStringLiteral("NULL");
    QString quoted = QStringLiteral("\"");
    for (const char* p = text; *p; ++p) {
        // Unsigned, or bytes from 0x80 up could be negative and pass for controls below.
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (byte == '"' || byte == '\\') {
            quoted += QLatin1Char('\\');
            quoted += QLatin1Char(char(byte));
        } else if (byte < 0x20 || byte == 0x7f) {
            // Two digits, zero-padded: a line feed becomes \x0a.
            quoted += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        } else {
            // Each byte from 0x80 up becomes the character of that number, so a two-byte UTF-8
            // letter shows as two characters.
            quoted += QChar(byte);
        }
    }
    return quoted + QLatin1Char('"');
}

} // namespace

TracedCall::TracedCall(const char* function)
    : m_function(QString::fromLatin1(function))
{
}

TracedCall& TracedCall::arg(int value)
{
    m_arguments << QString::number(value);
    return *this;
}

TracedCall& TracedCall::arg(const char* text)
{
    m_arguments << quotedArgument(text);
    return *this;
}

int TracedCall::returns(int code) const
{
    QString line = m_function;
    for (const QString& argument : m_arguments)
        line += QLatin1Char(' ') + argument;
    SimTrace::write(line + QStringLiteral(" -> ") + QString::number(code));
    // Runs on success too, and after the backend has had its chance to explain the code.
    CallFailure::finished(code);
    return code;
}
