// diag-export-floor: the least a program does to show the network dialog's tree and write its report,
// the yardstick of the whole-process export measurement. Usage: diag-export-floor TREE.json REPORT OUT
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QWidget>

#include <cstdio>

#include "DialogTree.h"

namespace
{
int fail(const char* what)
{
    std::fprintf(stderr, "diag-export-floor: %s\n", what);
    return 1;
}

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return fail("usage: diag-export-floor TREE.json REPORT OUT");

    QFile treeFile(arguments.at(1));
    QFile reportFile(arguments.at(2));
    if (!treeFile.open(QIODevice::ReadOnly) || !reportFile.open(QIODevice::ReadOnly))
        return fail("cannot read the tree or the report");
    const DialogTree tree = DialogTree::fromJson(QJsonDocument::fromJson(treeFile.readAll()).object());
    const QString report = QString::fromUtf8(reportFile.readAll());

    // As the host does: a main window, the dialog on it, then the file written from the values.
    QWidget host;
    host.resize(800, 600);
    host.show();
    QDialog* frame = tree.build(&host);
    settle();

    // Written as the plugin writes its report: replaced whole, on disk before it counts as saved.
    QSaveFile out(arguments.at(3));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail("cannot write the report");
    if (out.write(report.toUtf8()) < 0 || !out.commit())
        return fail("cannot write the report");

    frame->close();
    settle();
    return 0;
}
