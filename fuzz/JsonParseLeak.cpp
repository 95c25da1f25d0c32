// Keeps Qt's own leak in JSON parsing out of fuzz_profile's leak checks without the slow unwinder.
//
// Qt 5.15 drops the containers it had built when QJsonDocument::fromJson stops at a syntax error. Qt
// is built without frame pointers, so a leak's stack as the fast unwinder records it ends in the first
// Qt frame and no suppression can name fromJson; unwinding every allocation the slow way costs nine
// tenths of the speed. This target's own fromJson, exported (see CMakeLists.txt), comes first for the
// device library and the profile reader: it calls Qt's with leak checking off for what is allocated
// inside the call, which is exactly what a suppression of fromJson would excuse. Every other
// allocation is checked as before.
#include <QByteArray>
#include <QJsonDocument>

#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
using FromJson = QJsonDocument (*)(const QByteArray&, QJsonParseError*);

FromJson qtFromJson()
{
    static const FromJson qt = reinterpret_cast<FromJson>(
        dlsym(RTLD_NEXT, "_ZN13QJsonDocument8fromJsonERK10QByteArrayP15QJsonParseError"));
    if (!qt) {
        std::fprintf(stderr, "fuzz harness: QJsonDocument::fromJson not found in Qt\n");
        std::abort();
    }
    return qt;
}
}

QJsonDocument QJsonDocument::fromJson(const QByteArray& json, QJsonParseError* error)
{
    const FromJson qt = qtFromJson();
    __lsan_disable();
    QJsonDocument document = qt(json, error);
    __lsan_enable();
    return document;
}
