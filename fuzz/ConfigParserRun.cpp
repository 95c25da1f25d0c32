// The configuration parser on its own, for one fuzz input.
#include "ConfigParserRun.h"

#include "DiagnosticsConfigParse.h"
#include "FuzzEnvironment.h"

#include <QDir>
#include <QHash>
#include <QList>

namespace
{
const char kConfigName[] = "DiagnosisConfig.xml";

// Filled by prepare(), which must therefore run before the first parseAlone().
QString g_configPath;

// What the parser hands out must hold together whatever the file said.
void inspectCollections(DiagnosticsConfigParse* parse)
{
    const QList<TabDetails>* tabs = parse->GetTabInformation();
    // fail() does not return, so the code below can dereference these pointers without further
    // checks.
    if (!tabs || !parse->GetSettingInformation() || !parse->GetDeviceCustomizationInformation())
        FuzzEnvironment::fail("a parser collection is missing after construction");
    if (tabs->size() > DiagnosticsConfigParse::kMaxTabs)
        FuzzEnvironment::fail("more tabs kept than a configuration may have");
    qsizetype rows = 0;
    for (const TabDetails& tab : *tabs) {
        if (!tab.pItemList)
            FuzzEnvironment::fail("a loaded tab has no item list");
        if (tab.pItemList->size() > DiagnosticsConfigParse::kMaxItemsPerTab)
            FuzzEnvironment::fail("a tab holds more rows than a tab may keep");
        rows += tab.pItemList->size();
    }
    // The total has its own limit, since tabs that each respect kMaxItemsPerTab could still add up
    // to more than kMaxItems.
    if (rows > DiagnosticsConfigParse::kMaxItems)
        FuzzEnvironment::fail("more rows kept than a configuration may have");
    const QHash<QString, QString>* customization = parse->GetDeviceCustomizationInformation();
    // An empty hash passes; a single entry passes only under the key simmsgprompt.
    if (customization->size() > 1 || (customization->size() == 1 && !customization->contains("simmsgprompt")))
        FuzzEnvironment::fail("the device customization holds something besides simmsgprompt");
}
}

void ConfigParserRun::prepare()
{
    const QString root = FuzzEnvironment::scratchFolder();
    const QString folder = root + QStringLiteral("/plugins/DiagnosisPlugin");
    if (!QDir().mkpath(folder))
        FuzzEnvironment::fail("cannot create the plugin folder");
    g_configPath = folder + QLatin1Char('/') + QLatin1String(kConfigName);
    // The variable receives the scratch root, not the plugin folder below it where the file is
    // written.
    FuzzEnvironment::setVariable("DIAG_PLUGIN_LIBRARY_PATH", root);
}

void ConfigParserRun::parseAlone(const uint8_t* data, size_t size)
{
    if (!FuzzEnvironment::writeFile(g_configPath, data, size))
        FuzzEnvironment::fail("cannot write the configuration file");
    DiagnosticsConfigParse* parse = DiagnosticsConfigParse::GetInstance();
    if (!parse)
        FuzzEnvironment::fail("no parser instance");
    // Only the bare file name is passed, so the parser has to find the folder through the variable
    // set in prepare().
    const int result = parse->LoadFile(QString::fromLatin1(kConfigName));
    // Both accepted results go on to the inspection, so the collections must also hold together
    // after a load that answered 3.
    if (result != 0 && result != 3)
        FuzzEnvironment::fail("LoadFile answered neither 0 nor 3");
    // Has to come before the releases, because the collections are reached through the parser
    // instance.
    inspectCollections(parse);
    // One GetInstance: the count goes back to 0, then the next release deletes.
    DiagnosticsConfigParse::DestroyInstance();
    DiagnosticsConfigParse::DestroyInstance();
    // The count comes from log lines seen by the message handler that FuzzEnvironment::start
    // installs; without it the count stays 0 and this check proves nothing. A parser still alive
    // from before this call would fail it too.
    if (FuzzEnvironment::liveParsers() != 0)
        FuzzEnvironment::fail("the parser outlived its own releases");
}
