#include "tests/support/FirmList.h"
#include "platform/os/ProfileFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

QStringList firmListFaults(const QString &database)
{
    QStringList faults;
    const QDir folder(database);
    const QString list = folder.filePath(QStringLiteral("studio.ini"));
    const QStringList sections = ProfileFile::sectionNames(list);
    for (const QString &section : sections) {
        for (const char *key : {"Nome", "Path", "PathRegarch", "Art"})
            if (ProfileFile::readValue(list, section, QString::fromLatin1(key)).isEmpty())
                faults << QStringLiteral("[%1] without %2").arg(section, QString::fromLatin1(key));
        for (const char *key : {"Path", "PathRegarch"}) {
            const QString path = ProfileFile::readValue(list, section, QString::fromLatin1(key));
            if (!path.isEmpty() && !QFileInfo(folder.filePath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')))).isFile())
                faults << QStringLiteral("[%1] names %2, which is not there").arg(section, path);
        }
    }
    static const QRegularExpression code(QStringLiteral("^[0-9]{3,}$"));
    for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString name = entry.fileName();
        if (entry.isDir() && code.match(name).hasMatch() && !sections.contains(name))
            faults << QStringLiteral("folder %1 is not listed").arg(name);
        if (name.endsWith(QStringLiteral(".lck")) || name.endsWith(QStringLiteral(".lock")))
            faults << QStringLiteral("%1 left").arg(name);
    }
    return faults;
}

void waitForEmptyLocks(const QString &database)
{
    for (const QFileInfo &entry : QDir(database).entryInfoList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
        if (entry.size() != 0)
            continue;
        const qint64 age = entry.lastModified().msecsTo(QDateTime::currentDateTime());
        if (age < 2100)
            QThread::msleep(static_cast<unsigned long>(2100 - age));
    }
}
