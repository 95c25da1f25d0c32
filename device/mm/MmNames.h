// ModemManager's D-Bus names, shared by the object store that reads them and the modem that answers
// from its copy, so the two cannot drift apart.
#ifndef MMNAMES_H
#define MMNAMES_H

#include <QString>

namespace MmNames
{

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kRoot = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kModemPrefix = QStringLiteral("/org/freedesktop/ModemManager1/Modem/");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

const QString kModem = QStringLiteral("org.freedesktop.ModemManager1.Modem");
const QString k3gpp = QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp");
const QString kCdma = QStringLiteral("org.freedesktop.ModemManager1.Modem.ModemCdma");
const QString kLocation = QStringLiteral("org.freedesktop.ModemManager1.Modem.Location");
const QString kSignal = QStringLiteral("org.freedesktop.ModemManager1.Modem.Signal");
const QString kMessaging = QStringLiteral("org.freedesktop.ModemManager1.Modem.Messaging");
const QString kSim = QStringLiteral("org.freedesktop.ModemManager1.Sim");
const QString kBearer = QStringLiteral("org.freedesktop.ModemManager1.Bearer");
const QString kSms = QStringLiteral("org.freedesktop.ModemManager1.Sms");

// What Modem.GetCellInfo last answered, kept beside the modem's interfaces: "cells" (the list) or
// "error" (the D-Bus error's name).
const QString kCellInfo = QStringLiteral("org.freedesktop.ModemManager1.Modem.GetCellInfo()");

} // namespace MmNames

#endif
