#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProgramNames.h"
#include "platform/os/RegistryStore.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(FileSystemObject, PathsAndNames)
{
    struct Case { const char *path, *name, *joined; } joins[] = {
        {"ModelliRTF", "Originali", "ModelliRTF/Originali"},
        {"/srv/dati/", "Originali", "/srv/dati/Originali"},
        {"/srv/dati//", "/001", "/srv/dati/001"},
        {"C:\\dati\\", "001", "C:/dati/001"},
        {"", "x", "x"},
    };
    for (const Case &c : joins)
        EXPECT_EQ(FileSystemObject::BuildPath(QString::fromLatin1(c.path), QString::fromLatin1(c.name)), QString::fromLatin1(c.joined));
    EXPECT_EQ(FileSystemObject::GetBaseName(QStringLiteral("/opt/Acrobat/AcroRd32.exe")), QStringLiteral("AcroRd32"));
    EXPECT_EQ(FileSystemObject::GetBaseName(QStringLiteral("archivio.tar.gz")), QStringLiteral("archivio.tar"));
    EXPECT_EQ(FileSystemObject::GetParentFolderName(QStringLiteral("/opt/kestrova/Bin/")), QStringLiteral("/opt/kestrova"));
    EXPECT_EQ(FileSystemObject::GetParentFolderName(QStringLiteral("/Bin")), QStringLiteral("/"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^rad[0-9A-F]{5}\\.tmp$")).match(FileSystemObject::GetTempName()).hasMatch());
}

TEST(FileSystemObject, FoldersAndFilesWithTheSecondLookup)
{
    TempFolder folder;
    const QString base = QDir(folder.path()).canonicalPath();
    FileSystemObject::CreateFolder(base + QStringLiteral("/Temp/"));
    EXPECT_TRUE(FileSystemObject::FolderExists(base + QStringLiteral("/TEMP")));
    try {
        FileSystemObject::CreateFolder(base + QStringLiteral("/temp"));
        ADD_FAILURE() << "an existing folder is an error";
    } catch (const KvError &error) {
        EXPECT_EQ(error.number(), FileSystemObject::FileAlreadyExists);
    }
    try {
        FileSystemObject::CreateFolder(base + QStringLiteral("/manca/Temp"));
        ADD_FAILURE() << "only one level is made";
    } catch (const KvError &error) {
        EXPECT_EQ(error.number(), FileSystemObject::PathNotFound);
    }

    QFile(base + QStringLiteral("/Temp/Studio.ini")).open(QIODevice::WriteOnly);
    QDir().mkpath(base + QStringLiteral("/Temp/b"));
    QDir().mkpath(base + QStringLiteral("/Temp/A"));
    EXPECT_TRUE(FileSystemObject::FileExists(base + QStringLiteral("\\temp\\STUDIO.INI")));
    EXPECT_FALSE(FileSystemObject::FileExists(base + QStringLiteral("/Temp")));
    EXPECT_FALSE(FileSystemObject::FolderExists(base + QStringLiteral("/Temp/Studio.ini")));
    EXPECT_EQ(FileSystemObject::SubFolders(base + QStringLiteral("/temp")),
              (QStringList{base + QStringLiteral("/Temp/A"), base + QStringLiteral("/Temp/b")}));
    EXPECT_THROW(FileSystemObject::SubFolders(base + QStringLiteral("/manca")), KvError);

    // A program beside folders whose names differ from its own only in case, as the update
    // program beside its versions' folder: its name without regard to case finds the program.
    for (const char *name : {"UPDATEVARKV", "updateVarkv", "UpdatevarKV"})
        QDir().mkpath(base + QStringLiteral("/Temp/") + QLatin1String(name));
    QFile(base + QStringLiteral("/Temp/UpdateVarKV")).open(QIODevice::WriteOnly);
    EXPECT_EQ(ProgramNames::resolve(base + QStringLiteral("/Temp/updatevarkv.exe")), base + QStringLiteral("/Temp/UpdateVarKV"));
}

TEST(RegistryStore, KeepsTheScopesApartAndRefusesWhatCannotBeWritten)
{
    TempFolder folder;
    RegistryStore::setLocations(folder.file(QStringLiteral("sistema/registro.json")), folder.file(QStringLiteral("utente/registro.json")));
    ASSERT_TRUE(RegistryStore::setValue(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE\\\\Kestrova"), {QStringLiteral("Master"), RegistryStore::String, QStringLiteral("/opt/kestrova/")}));
    ASSERT_TRUE(RegistryStore::setValue(RegistryStore::CurrentUser, QStringLiteral("Software\\Kestrova"), {QStringLiteral("Ultimo"), RegistryStore::DWord, 7u}));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("sistema/registro.json"))));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("utente/registro.json"))));
    EXPECT_FALSE(RegistryStore::keyExists(RegistryStore::CurrentUser, QStringLiteral("SOFTWARE\\Kestrova\\X")));
    EXPECT_EQ(RegistryStore::value(RegistryStore::LocalMachine, QStringLiteral("software\\kestrova"), QStringLiteral("MASTER"))->data.toString(),
              QStringLiteral("/opt/kestrova/"));
    EXPECT_FALSE(RegistryStore::value(RegistryStore::LocalMachine, QStringLiteral("Software\\Kestrova"), QStringLiteral("Ultimo")));
    EXPECT_FALSE(RegistryStore::deleteKey(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE"))) << "a key with sub-keys stays";

    // A store that cannot be written refuses quietly.
    QFile(folder.file(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    RegistryStore::setLocations(folder.file(QStringLiteral("file/registro.json")), folder.file(QStringLiteral("utente/registro.json")));
    EXPECT_FALSE(RegistryStore::setValue(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE\\Kestrova"), {QStringLiteral("Master"), RegistryStore::String, QStringLiteral("altro")}));
    EXPECT_FALSE(RegistryStore::createKey(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE")));
    EXPECT_FALSE(RegistryStore::keyExists(RegistryStore::LocalMachine, QStringLiteral("SOFTWARE")));
    RegistryStore::setLocations(QString(), QString());
}

// Every program finds the one store of the machine, wherever the program lies; a test run
// points it (and the programs it starts) elsewhere.
TEST(RegistryStore, MachineScopeIsOneStoreForEveryProgram)
{
    RegistryStore::setLocations(QString(), QString());
    const QByteArray chosen = qgetenv(RegistryStore::MachineStoreVariable);
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(RegistryStore::systemFile(), QString::fromLocal8Bit(chosen));
    qunsetenv(RegistryStore::MachineStoreVariable);
    EXPECT_EQ(RegistryStore::systemFile(), QStringLiteral(KV_MACHINE_REGISTRY)) << "the store the build was configured with";
    qputenv(RegistryStore::MachineStoreVariable, chosen);
}

} // namespace
