// A caller's buffer for the device library's text answers: every byte starts as '#', so what the
// library left alone shows, and text() reads an answer up to its NUL or the buffer's end.
#ifndef DEVICEBUFFER_H
#define DEVICEBUFFER_H

#include <QByteArray>

#include <cstring>

const char kUntouched = '#';

template <int N>
struct Buffer
{
    char bytes[N];
    Buffer() { std::memset(bytes, kUntouched, N); }
};

inline QByteArray text(const char* buffer, int size)
{
    return QByteArray(buffer, int(strnlen(buffer, size_t(size))));
}

#endif
