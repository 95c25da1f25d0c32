// Process-wide state of the stand-in host core: the loaded translation and the message box sink.
#include "HostCoreState.h"

#include <QFileInfo>
#include <QTranslator>

#include <dlfcn.h>
#include <memory>

namespace
{

std::unique_ptr<QTranslator>& loadedTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

HostCore::MessageSink& installedSink()
{
    static HostCore::MessageSink sink;
    return sink;
}

} // namespace

const QTranslator* HostCoreState::translator()
{
    return loadedTranslator().get();
}

bool HostCoreState::loadTranslator(const QString& qmFile)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(qmFile))
        return false;
    loadedTranslator() = std::move(translator);
    return true;
}

void HostCoreState::dropTranslator()
{
    loadedTranslator().reset();
}

const HostCore::MessageSink& HostCoreState::messageSink()
{
    return installedSink();
}

void HostCoreState::setMessageSink(HostCore::MessageSink sink)
{
    installedSink() = std::move(sink);
}

QString HostCoreState::libraryFolder()
{
    // The library's own file, wherever the loader found it: build stage or installation.
    Dl_info info;
    if (::dladdr(reinterpret_cast<const void*>(&HostCoreState::libraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}
