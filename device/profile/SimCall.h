// One call into the simulated device: finds the function's answer in the profile and writes the
// out-values the answer names.
#ifndef SIMCALL_H
#define SIMCALL_H

#include "DeviceProfile.h"

#include <QJsonObject>
#include <QString>

#include <memory>

class SimCall
{
public:
    // function: the library function's name without its prefix, as the profile names it.
    explicit SimCall(const char* function);

    // Narrows a selector-keyed answer to the one under this selector.
    SimCall& select(int selector);

    bool found() const;
    // The answer's "ret" (default 0), 1 without an answer.
    int returnCode() const;
    const std::shared_ptr<const DeviceProfile>& profile() const;

    // Each writes only when the answer names the out-value and the pointer is not null.
    void writeShort(const char* name, short* out) const;
    void writeInt(const char* name, int* out) const;
    void writeUInt(const char* name, unsigned int* out) const;
    void writeUChar(const char* name, unsigned char* out) const;
    // Cut to size bytes; a text that fills the buffer gets no terminating NUL, as a faulty device does.
    void writeText(const char* name, char* buffer, int size) const;
    // The same rule in UTF-16 code units.
    void writeUtf16(const char* name, unsigned short* buffer, int units) const;

    // An answer that lists records ("cells": [{...}, ...]): how many it names (-1 when it names none),
    // and each one as a call of its own that writes that record's out-values.
    int listSize(const char* name) const;
    SimCall listItem(const char* name, int index) const;

private:
    bool number(const char* name, qint64* value) const;

    QString m_function;
    std::shared_ptr<const DeviceProfile> m_profile;
    QJsonObject m_entry;
    bool m_found = false;
};

#endif
