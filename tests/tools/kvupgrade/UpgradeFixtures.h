#pragma once

#include "platform/os/RegistryStore.h"
#include "platform/os/RunningInstance.h"
#include "platform/os/Windows1252.h"
#include "shared/system/ManageSettings.h"
#include "shared/system/Registry.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/TestFiles.h"
#include "tools/kvupgrade/Dichiarazioni.h"
#include "tools/kvupgrade/FrmMain.h"
#include "tools/kvupgrade/GestioneLOG.h"
#include "tools/kvupgrade/SistemaOperativo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <map>

// Program files stamped with the versions of two releases.
inline const QString Release5 = QStringLiteral(KV_BIN_DIR "/libversione_1_11_0_5.so");
inline const QString Release7 = QStringLiteral(KV_BIN_DIR "/libversione_1_11_0_7.so");

inline void copyFile(const QString &from, const QString &to, bool executable = false)
{
    writeFile(to, readFile(from), executable);
}

// An installation in a folder of its own (its name holds blanks), the machine's registry
// naming it, a desktop and menus of the test's own, and an upgrade folder beside it with
// the release's minimum version. The installed main program is at release 1.11.0.5.
class FakeInstallation
{
public:
    explicit FakeInstallation(bool client = true, bool server = true)
        : desk()
        , root(desk.path())
        , base(root + QStringLiteral("/Kestrova installazione/"))
        , bin(base + QStringLiteral("Bin/"))
        , upgrade(root + QStringLiteral("/aggiornamento 2026/"))
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "TMPDIR", RegistryStore::MachineStoreVariable})
            m_environment[name] = qgetenv(name);
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/casa")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/casa/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/casa/.local/share")));
        // The shared menus are the last of the data folders; the system's stay before them
        // for the types of the files.
        qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share:" + QFile::encodeName(root + QStringLiteral("/comune")));
        qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
        QDir().mkpath(root + QStringLiteral("/tmp"));
        // The programs the upgrade starts read the same registry.
        qputenv(RegistryStore::MachineStoreVariable, QFile::encodeName(root + QStringLiteral("/registro.json")));
        RegistryStore::setLocations(root + QStringLiteral("/registro.json"), root + QStringLiteral("/utente.json"));
        RunningInstance::setFolder(root + QStringLiteral("/tmp"));
        Registry().SaveRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master"), base);
        Registry().SaveRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("OrvaldaCommon"),
                                 root + QStringLiteral("/orvalda/common/"));
        settings(client, server);
        if (client)
            copyFile(Release5, bin + QStringLiteral("Kestrova"), true);
        QDir().mkpath(base + QStringLiteral("reports"));
        QDir().mkpath(base + QStringLiteral("database"));
        write(QStringLiteral("QXRequest.ASC"), "1\r\n11\r\n5\r\n");
        KVUpgrade::Dichiarazioni::reset(upgrade, QDateTime(QDate(2026, 12, 31), QTime(15, 30)));
        ui = ScriptedInteraction::install();
    }
    ~FakeInstallation()
    {
        for (const auto &[name, value] : m_environment)
            value.isNull() ? qunsetenv(name.c_str()) : qputenv(name.c_str(), value);
        RegistryStore::setLocations(QString(), QString());
        RunningInstance::setFolder(QString());
        KVUpgrade::SistemaOperativo::simula(nullptr);
    }

    void settings(bool client, bool server, const QByteArray &extra = QByteArray())
    {
        writeFile(bin + QStringLiteral("Kestrova.ini"),
                  Windows1252::encode(QStringLiteral("[Path]\r\nPathReports=%1reports/\r\nPathLayouts=%1layouts/\r\n"
                                                     "FullPathDictionary=%2dictionary.mdb\r\nPathDatabase=%1database/\r\n"
                                                     "PathOmnigest=\r\n[Installation]\r\nClient=%3\r\nServer=%4\r\n"
                                                     "[Options]\r\nAutoComplete=1\r\n")
                                          .arg(base, bin)
                                          .arg(client ? 1 : 0)
                                          .arg(server ? 1 : 0))
                      + extra);
    }
    // A file of the upgrade folder.
    void write(const QString &name, const QByteArray &content, bool executable = false)
    {
        writeFile(upgrade + name, content, executable);
    }
    // The update program of the test: writes down its arguments, one a line, and the
    // result it was given into the result file.
    void updateProgram(const QByteArray &result)
    {
        write(QStringLiteral("UpdateVarKV"),
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/update-argomenti.txt\";\n"
              "case \"$a\" in /result:*) printf '" + result + "\\r\\n' > \"${a#/result:}\" ;; esac; done\n",
              true);
    }

    // The start-up as far as the run window, the confirmation answered Yes; False when
    // the program ended.
    bool start()
    {
        ui->answer(Interaction::Yes);
        try {
            return main.Form_Load();
        } catch (const ScriptedInteraction::ProgramEnded &) {
            return false;
        }
    }
    QString log() const
    {
        return Windows1252::decode(readFile(KVUpgrade::GestioneLOG::percorso()));
    }
    QString logFile() const { return base + QStringLiteral("log/Aggiornamento 20261231 1530.LOG"); }

    TestDesktop desk;
    QString root, base, bin, upgrade;
    std::shared_ptr<ScriptedInteraction> ui;
    KVUpgrade::FrmMain main;

private:
    std::map<std::string, QByteArray> m_environment;
};
