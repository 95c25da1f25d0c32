// Host translation service: display text of a resource key from the loaded translation.
#include "host/Change.h"

#include "HostCoreState.h"

#include <QTranslator>

QString Change::tr(const QString& key, const QString& context)
{
    const QTranslator* translator = HostCoreState::translator();
    if (!translator)
        return key;
    // A key the translation lacks answers empty, as the host's own translator does.
    return translator->translate(context.toUtf8().constData(), key.toUtf8().constData());
}
