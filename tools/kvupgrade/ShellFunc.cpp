#include "tools/kvupgrade/ShellFunc.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace KVUpgrade::ShellFunc {

namespace {

// One argument of a desktop entry's Exec line, quoted when it holds anything but plain
// characters, so that no argument can add another or change the program.
QString execArgument(const QString &argument)
{
    static const QString plain = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=,+@");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || !plain.contains(c);
    if (!quote)
        return argument;
    QString escaped;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('"') + escaped.replace(QLatin1Char('%'), QStringLiteral("%%")) + QLatin1Char('"');
}

// A value of a desktop entry: one line.
QString value(const QString &text)
{
    return QString(text).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .remove(QLatin1Char('\r'));
}

} // namespace

bool CreateShellLink(const QString &linkFile, const QString &target, const QString &workingFolder, const QString &arguments,
                     const QString &description, const QString &iconFile, int, int)
{
    if (linkFile.isEmpty() || target.isEmpty())
        return false;
    QStringList exec{execArgument(target)};
    for (const QString &argument : Process::splitArguments(arguments))
        exec << execArgument(argument);
    QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                      QStringLiteral("Name=") + value(QFileInfo(linkFile).completeBaseName()),
                      QStringLiteral("Exec=") + value(exec.join(QLatin1Char(' ')))};
    if (!workingFolder.isEmpty())
        lines << QStringLiteral("Path=") + value(workingFolder);
    if (!description.isEmpty())
        lines << QStringLiteral("Comment=") + value(description);
    if (!iconFile.isEmpty())
        lines << QStringLiteral("Icon=") + value(iconFile);
    lines << QStringLiteral("Terminal=false");
    if (!QDir().mkpath(QFileInfo(linkFile).absolutePath()))
        return false;
    QFile file(linkFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (file.write(content) != content.size())
        return false;
    file.close();
    // The desktop starts only the entries it may trust.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

bool GetSpecialFolderPath(int id, QString &path)
{
    path = KnownFolders::special(id);
    while (path.size() > 1 && path.endsWith(QDir::separator()))
        path.chop(1);
    return !path.isEmpty();
}

} // namespace KVUpgrade::ShellFunc
