// Set-up and test hooks of the stand-in host core: translation loading and the message box sink.
#include "HostCore.h"

#include "HostCoreState.h"

#include <QDir>

bool HostCore::loadTranslations(const QString& qmFile)
{
    return HostCoreState::loadTranslator(qmFile);
}

void HostCore::unloadTranslations()
{
    HostCoreState::dropTranslator();
}

void HostCore::setMessageSink(MessageSink sink)
{
    HostCoreState::setMessageSink(std::move(sink));
}

QString HostCore::translationsPath()
{
    const QString folder = HostCoreState::libraryFolder();
    if (folder.isEmpty())
        return QString();
    return QDir::cleanPath(folder + QStringLiteral("/../translations"));
}
