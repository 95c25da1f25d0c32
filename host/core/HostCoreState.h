// Process-wide state of the stand-in host core: the loaded translation and the message box sink.
#ifndef HOSTCORESTATE_H
#define HOSTCORESTATE_H

#include "HostCore.h"

#include <QString>

class QTranslator;

class HostCoreState
{
public:
    // The loaded translation, or null in "keys" mode.
    static const QTranslator* translator();
    static bool loadTranslator(const QString& qmFile);
    static void dropTranslator();

    // The installed sink; an empty function when message boxes are shown for real.
    static const HostCore::MessageSink& messageSink();
    static void setMessageSink(HostCore::MessageSink sink);

    // The folder holding the core library itself (".../lib").
    static QString libraryFolder();
};

#endif
