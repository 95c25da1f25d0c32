// Cuts the byte stream of an AT port into lines, whatever mix of CR, LF and NUL bytes a modem sends.
#ifndef ATLINESPLITTER_H
#define ATLINESPLITTER_H

#include <QByteArray>
#include <QList>

class AtLineSplitter
{
public:
    // A line this long without a terminator is cut, so a babbling port cannot grow the buffer forever.
    static const int kMaxLineLength = 4096;

    // Appends bytes and returns the lines they complete: terminators and NUL bytes removed, blanks at
    // either end trimmed, empty lines dropped (so CR LF, a bare CR and a doubled CR all end one line).
    QList<QByteArray> feed(const QByteArray& bytes);
    // Bytes of the line not yet ended.
    QByteArray pending() const;
    void clear();
    // Leaves out the line not yet ended together with the rest of it still to come, up to its end
    // (or the length at which any line is cut): the tail of a line begun before is not a line of its own.
    void dropPendingLine();

private:
    void finishLine(QList<QByteArray>* lines);

    QByteArray m_buffer;
    int m_iDropping = 0; // bytes of a dropped line still to be left out, at most
};

#endif
