// Running a program as a second, unprivileged account (through runuser), as a person without a
// desktop session or outside the device's group would run it.
#ifndef OTHERACCOUNT_H
#define OTHERACCOUNT_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace OtherAccount
{
// The account's name, or empty when this process cannot change to it (not root, or no such account).
QString user();
// The arguments of runuser that run program with arguments as that account, with exactly environment.
QStringList runuserArguments(const QProcessEnvironment& environment, const QString& program,
                             const QStringList& arguments);
}

#endif
