#pragma once

#include "tests/support/WaitFor.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "shared/system/ManageSettings.h"
#include "tests/shared/system/SystemFixtures.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WhenShown.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// The program's settings declared and handed to the environment, with no file behind
// them; the program folder is the build's, so the build's pages are at hand.
class TestSettings
{
public:
    TestSettings()
    {
        m_manager.Init();
        environment().setSettings(m_manager.settings());
        environment().setProgramFolder(QStringLiteral(KV_BIN_DIR));
    }
    ~TestSettings() { environment().setSettings(nullptr); }

    void set(const char *name, const KvValue &value) { m_manager.settings()->item(QString::fromLatin1(name)).setValue(value); }
    QString value(const char *name) { return m_manager.settings()->item(QString::fromLatin1(name)).value().toString(); }
    static SettingsEnvironment &environment() { return CommonApplication::instance().environment(); }

private:
    ManageSettings m_manager;
};

// An installation of the test: a base folder with the program folder bin/ (where the
// settings file goes) and a registry of its own.
class TestInstallation
{
public:
    TestInstallation()
    {
        base = QDir(m_folder.path()).canonicalPath() + QLatin1Char('/');
        bin = base + QStringLiteral("bin/");
        QDir().mkpath(bin);
    }
    QString settingsFile() const { return bin + QStringLiteral("Kestrova.ini"); }
    // A folder of the installation, made, with the separator at its end.
    QString folder(const QString &relative) const
    {
        QDir().mkpath(base + relative);
        return base + relative + QLatin1Char('/');
    }

    QString base, bin;

private:
    TempFolder m_folder;
    TestRegistry m_registry;
};

// The letter templates, as the installation puts them into the database folder.
inline void installTemplates(const QString &database)
{
    QDir().mkpath(database + QStringLiteral("ModelliRTF/Originali"));
    for (QDirIterator it(QStringLiteral(KV_BIN_DIR "/templates"), QDir::Files); it.hasNext();) {
        const QString file = it.next();
        QFile::copy(file, database + QStringLiteral("ModelliRTF/") + QFileInfo(file).fileName());
        QFile::copy(file, database + QStringLiteral("ModelliRTF/Originali/") + QFileInfo(file).fileName());
    }
}

// A workstation on its first start: the build's pages, layouts and procedure codes in its program folder and a
// settings file naming a new database folder, prepared as an installation prepares it
// (an empty firm list), which it answers.
inline QString firstStart(const TestInstallation &installation)
{
    const QString database = installation.folder(QStringLiteral("dati"));
    writeFile(database + QStringLiteral("studio.ini"), QByteArray());
    for (const QString &folder : {QStringLiteral("html"), QStringLiteral("omnigest")}) {
        QDir().mkpath(installation.bin + folder);
        for (QDirIterator it(QStringLiteral(KV_BIN_DIR "/") + folder, QDir::Files); it.hasNext();) {
            const QString file = it.next();
            QFile::copy(file, installation.bin + folder + QLatin1Char('/') + QFileInfo(file).fileName());
        }
    }
    writeFile(installation.settingsFile(),
              ("[Path]\r\nFullPathDictionary=" + dictionaryFile() + "\r\nPathLayouts=" KV_BIN_DIR "/layouts/\r\nPathDatabase=" + database
               + "\r\n[Installation]\r\nClient=1\r\nServer=1\r\n[Options]\r\nAutoComplete=1\r\n")
                  .toUtf8());
    return database;
}
