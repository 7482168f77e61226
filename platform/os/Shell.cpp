#include "platform/os/Shell.h"
#include "platform/data/ConnectionText.h"
#include "platform/os/ProgramNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString &opener()
{
    static QString program = QStringLiteral("xdg-open");
    return program;
}

struct Folders
{
    QStringList config, data;
};

Folders &associationFolders()
{
    static Folders folders;
    return folders;
}

QStringList configFolders()
{
    return associationFolders().config.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)
                                                 : associationFolders().config;
}

QStringList dataFolders()
{
    return associationFolders().data.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)
                                               : associationFolders().data;
}

// The groups and keys of a desktop entry or an associations list (UTF-8, "key=value").
QHash<QString, QHash<QString, QString>> readDesktopFile(const QString &path)
{
    QHash<QString, QHash<QString, QString>> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const int equal = line.indexOf(QLatin1Char('='));
        if (equal > 0 && !groups[group].contains(line.left(equal).trimmed()))
            groups[group].insert(line.left(equal).trimmed(), line.mid(equal + 1).trimmed());
    }
    return groups;
}

// The lists of associations, most specific first.
QStringList associationLists()
{
    QStringList lists;
    for (const QString &folder : configFolders())
        lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &folder : dataFolders()) {
        lists << QDir(folder).filePath(QStringLiteral("applications/mimeapps.list"));
        lists << QDir(folder).filePath(QStringLiteral("applications/defaults.list"));
    }
    return lists;
}

// The program a desktop entry starts; "" when it is not installed.
QString programOf(const QString &desktopId)
{
    for (const QString &folder : dataFolders()) {
        const QString path = QDir(folder).filePath(QStringLiteral("applications/") + desktopId);
        if (!QFileInfo::exists(path))
            continue;
        const QString exec = readDesktopFile(path).value(QStringLiteral("Desktop Entry")).value(QStringLiteral("Exec"));
        const QStringList words = QProcess::splitCommand(exec);
        if (words.isEmpty())
            return QString();
        return ProgramNames::findProgram(words.first());
    }
    return QString();
}

QString associatedProgram(const QString &file)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    QStringList types{type.name()};
    types << type.allAncestors();
    const QStringList lists = associationLists();
    const QStringList groups{QStringLiteral("Default Applications"), QStringLiteral("Added Associations")};
    for (const QString &mime : types) {
        QStringList candidates;
        for (const QString &group : groups)
            for (const QString &list : lists)
                candidates << readDesktopFile(list).value(group).value(mime).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &folder : dataFolders())
            candidates << readDesktopFile(QDir(folder).filePath(QStringLiteral("applications/mimeinfo.cache")))
                              .value(QStringLiteral("MIME Cache")).value(mime).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &id : candidates) {
            const QString program = programOf(id.trimmed());
            if (!program.isEmpty())
                return program;
        }
    }
    return QString();
}

// FileNotFound or PathNotFound for a missing file, else Success with the file found.
int locate(const QString &path, QString &found)
{
    found = ConnectionText::resolveExisting(path);
    if (!found.isEmpty())
        return Shell::Success;
    const QString folder = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).path();
    return !path.isEmpty() && !ConnectionText::resolveExisting(folder).isEmpty() ? Shell::FileNotFound
                                                                                 : Shell::PathNotFound;
}

} // namespace

void Shell::setOpener(const QString &program)
{
    opener() = program;
}

void Shell::setAssociationFolders(const QStringList &configFolders, const QStringList &dataFolders)
{
    associationFolders() = {configFolders, dataFolders};
}

int Shell::open(const QString &operation, const QString &file)
{
    if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return NoAssociation;
    QString found;
    const int located = locate(file, found);
    if (located != Success)
        return located;
    if (associatedProgram(found).isEmpty())
        return NoAssociation;
    return QProcess::startDetached(opener(), {QFileInfo(found).absoluteFilePath()}) ? Success : NoAssociation;
}

int Shell::run(const QString &program, const QStringList &arguments, const QString &directory)
{
    const QString found = ProgramNames::resolve(program);
    if (found.isEmpty()) {
        QString missing;
        return locate(program, missing);
    }
    const QString folder = directory.isEmpty() ? QString() : ConnectionText::resolveExisting(directory);
    return QProcess::startDetached(QFileInfo(found).absoluteFilePath(), arguments, folder) ? Success : OutOfResources;
}

int Shell::findExecutable(const QString &document, QString &program)
{
    QString found;
    const int located = locate(document, found);
    if (located != Success)
        return located;
    const QString associated = associatedProgram(found);
    if (associated.isEmpty())
        return NoAssociation;
    program = associated;
    return Success;
}
