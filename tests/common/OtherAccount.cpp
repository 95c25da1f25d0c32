// The second account: nobody, present on every Debian system, in no group and without a session.
#include "OtherAccount.h"

#include <pwd.h>
#include <unistd.h>

namespace
{
const char kUser[] = "nobody";
}

QString OtherAccount::user()
{
    if (::geteuid() != 0 || !::getpwnam(kUser))
        return QString();
    return QLatin1String(kUser);
}

QStringList OtherAccount::runuserArguments(const QProcessEnvironment& environment, const QString& program,
                                           const QStringList& arguments)
{
    // runuser keeps little of the environment: env hands it over whole.
    QStringList command{QStringLiteral("-u"), user(), QStringLiteral("--"), QStringLiteral("env"), QStringLiteral("-i")};
    command += environment.toStringList();
    command << program;
    command += arguments;
    return command;
}
