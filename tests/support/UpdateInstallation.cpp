#include "tests/support/UpdateInstallation.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionText.h"
#include "platform/os/RegistryStore.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

UpdateInstallation::UpdateInstallation(const QString &databaseFolder)
    : m_master(QDir(m_folder.path()).canonicalPath() + QStringLiteral("/Kestrova Server/")),
      m_previousSystem(RegistryStore::systemFile()), m_previousUser(RegistryStore::userFile())
{
    QDir().mkpath(bin());
    const QString program = programFolder() + QStringLiteral("/UpdateVarKV");
    copyBuiltProgram(program, bin() + QStringLiteral("UpdateVarKV"));
    copyBuiltProgram(program, bin() + QStringLiteral("Kestrova"));
    writeFile(bin() + QStringLiteral("Kestrova.ini"), "[Path]\r\nPathDatabase=" + databaseFolder.toUtf8() + "\r\n");
    writeFile(bin() + QStringLiteral("AggiornamentiA.ini"), "[Info]\r\nArt=501\r\n");
    QDir().mkpath(updateRoot());
    // The machine's registry of this installation, for this process and the programs it starts.
    const QString machine = m_folder.file(QStringLiteral("registro.json"));
    qputenv(RegistryStore::MachineStoreVariable, QFile::encodeName(machine));
    RegistryStore::setLocations(machine, m_folder.file(QStringLiteral("utente.json")));
    RegistryStore::setValue(RegistryStore::LocalMachine, QStringLiteral("Software\\VB and VBA Program Settings\\Kestrova.kfs\\Path"),
                            {QStringLiteral("Master"), RegistryStore::String, m_master});
}

UpdateInstallation::~UpdateInstallation()
{
    qputenv(RegistryStore::MachineStoreVariable, QFile::encodeName(m_previousSystem));
    RegistryStore::setLocations(m_previousSystem, m_previousUser);
}

void UpdateInstallation::addVersion(const QString &version, const QList<std::pair<QString, QByteArray>> &files,
                                    const QString &dictionary) const
{
    const QString folder = updateRoot() + version + QLatin1Char('/');
    QDir().mkpath(folder);
    for (const auto &[path, content] : files)
        writeFile(folder + path, content);
    if (!dictionary.isEmpty()) {
        QFile::remove(folder + QStringLiteral("dictionary.mdb"));
        ASSERT_TRUE(QFile::copy(dictionary, folder + QStringLiteral("dictionary.mdb")));
    }
}

bool UpdateInstallation::run(const QStringList &arguments, int timeoutMilliseconds) const
{
    const std::unique_ptr<QProcess> process = start(arguments);
    return process->waitForFinished(timeoutMilliseconds) && process->exitStatus() == QProcess::NormalExit;
}

std::unique_ptr<QProcess> UpdateInstallation::start(const QStringList &arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(bin() + QStringLiteral("UpdateVarKV"));
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    return process;
}

void UpdateInstallation::writeNewerDictionary(const QString &file)
{
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(dictionaryFile(), file));
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    AdoConnection dictionary;
    dictionary.Open(ConnectionText::forFile(file));
    dictionary.Execute(QStringLiteral(
        "INSERT INTO QXTables (Name, Source, Ordine, DDL, IndexDDL, Seeded) SELECT 'Promemoria', ID, 1000, "
        "'CREATE TABLE Promemoria (IDPromemoria INTEGER PRIMARY KEY AUTOINCREMENT, Testo VARCHAR(100) COLLATE NOCASE)', "
        "'CREATE INDEX Promemoria_Testo ON Promemoria (Testo)', 0 FROM QXDatabases WHERE NameDb = 'Kestrova'"));
    auto rows = dictionary.Execute(QStringLiteral("SELECT DDL FROM QXTables WHERE Name = 'regarchlckSesso'"));
    QString ddl = rows->value(QStringLiteral("DDL")).toString();
    rows->Close();
    ddl.insert(ddl.lastIndexOf(QLatin1Char(')')), QStringLiteral(", Nota VARCHAR(50) COLLATE NOCASE DEFAULT 'nessuna'"));
    Command update;
    update.setActiveConnection(dictionary);
    update.setCommandText(QStringLiteral("UPDATE QXTables SET DDL = ? WHERE Name = 'regarchlckSesso'"));
    update.parameters().Append(Command::CreateParameter(QStringLiteral("DDL"), 201, ddl));
    update.Execute();
    dictionary.Close();
}
