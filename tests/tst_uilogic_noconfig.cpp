// The device information service without its configuration file: creation logs the failure and
// the service works as usual.
#include "DiagnosticsUILogic.h"
#include "LogCapture.h"

#include <QtTest>

class tst_UILogicNoConfig : public QObject
{
    Q_OBJECT

private slots:
    void missingConfigurationStillGivesAService();
};

void tst_UILogicNoConfig::missingConfigurationStillGivesAService()
{
    const QString prefix = QStringLiteral("T: ../../src/DiagnosisPlugin/DiagnosticsUILogic: ");
    LogCapture capture;
    DiagnosticsUILogic* logic = DiagnosticsUILogic::GetInstance();
    QVERIFY(logic);
    const QStringList lines = capture.untimedLines();
    QVERIFY(lines.contains(prefix + QStringLiteral("loadConfigFile:Error in loading Config File")));
    QVERIFY(!lines.contains(prefix + QStringLiteral("loadConfigFile:Config File Loaded successfully")));

    // The built-in device profile answers: a WCDMA product type.
    QCOMPARE(logic->GetDeviceType(), QStringLiteral("WCDMA"));
    QCOMPARE(logic->GetECNO(), QStringLiteral("not implement"));
    DiagnosticsUILogic::Destroy();
    DiagnosticsUILogic::Destroy();
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 0);
}

QTEST_MAIN(tst_UILogicNoConfig)
#include "tst_uilogic_noconfig.moc"
