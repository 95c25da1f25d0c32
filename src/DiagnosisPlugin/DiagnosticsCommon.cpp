// What the network and CDMA dialogs and the readers behind them share: the parts that are not
// templates.
#include "DiagnosticsCommon.h"

#include "host/Change.h"
#include "host/CommonUtils.h"

#include <QMessageBox>
#include <QWidget>

#include <cstring>

const char DiagnosticsCommon::kUnknownKey[] = "IDS_MAINFRM_UNKNOWN";

QString DiagnosticsCommon::translatedOr(const char* key, const char* english)
{
    const QString translated = Change::tr(QLatin1String(key), QStringLiteral("DiagnosisPlugin"));
    return translated.isEmpty() ? QLatin1String(english) : translated;
}

QString DiagnosticsCommon::nameLabelObjectName(const QString& key)
{
    return QStringLiteral("DiagnosticsUIPlugin_label") + key;
}

QString DiagnosticsCommon::valueLabelObjectName(const QString& key)
{
    return nameLabelObjectName(key) + QStringLiteral("Value");
}

QByteArray DiagnosticsCommon::boundedText(const char* buffer, int size)
{
    const void* end = std::memchr(buffer, '\0', static_cast<size_t>(size));
    const int length = end ? static_cast<int>(static_cast<const char*>(end) - buffer) : size;
    return QByteArray(buffer, length);
}

bool DiagnosticsCommon::releaseClosedFrame(QObject* sender, ExtendDialog* current)
{
    ExtendDialog* closed = qobject_cast<ExtendDialog*>(sender);
    if (!closed)
        closed = current;
    if (!closed)
        return false;
    closed->deleteLater();
    return closed == current;
}

void DiagnosticsCommon::showExportMessage(QWidget* parent, const QString& caption, const QString& text)
{
    CommonUtils::ShowMessage(QMessageBox::Information, parent, caption, text, QStringLiteral("IDS_OK"),
                             QLatin1String(""), QLatin1String(""), true, Qt::WindowCloseButtonHint, nullptr,
                             QString(), true);
}
