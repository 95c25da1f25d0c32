// The staged host program, file reading and golden comparison (see the header).
#include "HostExport.h"

#include <QFile>
#include <QList>
#include <QtTest>

QString HostExport::program()
{
    return QStringLiteral(DIAG_STAGE_DIR "/bin/diagnostics-host");
}

QByteArray HostExport::readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void HostExport::compareWithGolden(const QString& out, const QString& golden)
{
    const QList<QByteArray> actual = readAll(out).split('\n');
    const QList<QByteArray> expected = readAll(golden).split('\n');
    QVERIFY(expected.size() > 1);
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(QString::fromUtf8(actual.at(i)), QString::fromUtf8(expected.at(i)));
    QCOMPARE(actual.size(), expected.size());
}
