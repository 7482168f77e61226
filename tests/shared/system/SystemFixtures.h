#pragma once

#include "platform/os/NetworkEnumeration.h"
#include "platform/os/RegistryStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// Readable texts in the failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The registry of the test, in its own folder.
class TestRegistry
{
public:
    TestRegistry()
    {
        RegistryStore::setLocations(m_folder.file(QStringLiteral("hklm.json")), m_folder.file(QStringLiteral("hkcu.json")));
    }
    ~TestRegistry() { RegistryStore::setLocations(QString(), QString()); }

private:
    TempFolder m_folder;
};

// Network shares that are folders of the test: each line "//host/share relative-folder"
// becomes a mounted share, and the folder is made.
class TestNetwork
{
public:
    explicit TestNetwork(const QStringList &shares = {})
    {
        QFile table(m_folder.file(QStringLiteral("mounts")));
        table.open(QIODevice::WriteOnly);
        table.write("/dev/sda1 / ext4 rw 0 0\n");
        for (const QString &share : shares) {
            const QString source = share.section(QLatin1Char(' '), 0, 0);
            const QString folder = path(share.section(QLatin1Char(' '), 1));
            table.write((source + QLatin1Char(' ') + folder + QStringLiteral(" cifs rw 0 0\n")).toUtf8());
        }
        NetworkEnumeration::setMountTable(table.fileName());
    }
    ~TestNetwork() { NetworkEnumeration::setMountTable(QStringLiteral("/proc/self/mounts")); }

    // The folder of the test that stands for a mount point, made when missing.
    QString path(const QString &relative) const
    {
        QDir().mkpath(m_folder.file(relative));
        return QDir(m_folder.file(relative)).canonicalPath();
    }
    void breakTable() const { NetworkEnumeration::setMountTable(m_folder.file(QStringLiteral("manca"))); }

private:
    TempFolder m_folder;
};
