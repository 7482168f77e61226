#include "shared/system/ManageSettings.h"
#include "platform/os/SystemErrorText.h"
#include "platform/common/SettingsCollection.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProfileFile.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/Registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

const QString ManageSettings::RegistryKey = QStringLiteral("SOFTWARE\\\\VB AND VBA PROGRAM SETTINGS\\\\KESTROVA.KFS\\\\PATH");
const QString ManageSettings::SettingsFile = QStringLiteral("Kestrova.ini");

QString ManageSettings::CartellaImpostazioni(const QString &programFolder)
{
    // A program folder that may not be written (an installation shared by every user)
    // leaves the settings file to the user's configuration folder.
    QString settingsFolder = AggiungiSeparatore(programFolder);
    if (!QFileInfo(programFolder).isWritable()) {
        settingsFolder = AggiungiSeparatore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                            + QStringLiteral("/Kestrova"));
        QDir().mkpath(settingsFolder);
    }
    return settingsFolder;
}

QString ManageSettings::settingsFile() const
{
    return CartellaImpostazioni(AggiungiSeparatore(m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                             : m_programFolder))
           + SettingsFile;
}

namespace {

const QString kSource = QStringLiteral("ManagerSettings.LoadSettings");

struct Declared
{
    const char *name;
    int kind;
};

// In the order the settings are declared.
constexpr Declared kSettings[] = {
    {"FullPathDictionary", Setting::DictionaryFile}, {"PathBin", Setting::ProgramPath},
    {"PathMaster", Setting::MasterPath}, {"PathMaster503", Setting::Ordinary},
    {"PathReports", Setting::ReportPath}, {"PathLayouts", Setting::LayoutPath},
    {"PathTemp", Setting::TempPath}, {"PathDatabase", Setting::Ordinary},
    {"User", Setting::Ordinary}, {"Password", Setting::Ordinary},
    {"ServerName", Setting::Ordinary}, {"PathIcon", Setting::IconPath},
    {"PathDBStudioMdb", Setting::Ordinary}, {"PathNormativa", Setting::Ordinary},
    {"PathModelli", Setting::Ordinary}, {"PathModelliOriginali", Setting::Ordinary},
    {"PathOmnigest", Setting::Ordinary}, {"PathDBRegarchMdb", Setting::Ordinary},
    {"CodiceStudio", Setting::Ordinary}, {"NomeStudio", Setting::Ordinary},
    {"Operatore", Setting::Ordinary}, {"IDStudio", Setting::Ordinary},
    {"INIConfigFile", Setting::Ordinary}, {"IsClient", Setting::Ordinary},
    {"IsServer", Setting::Ordinary}, {"PathOrvaldaSystem", Setting::Ordinary},
    {"PathOrvaldaCommon", Setting::Ordinary}, {"AutoComplete", Setting::Ordinary},
};

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

} // namespace

ManageSettings::ManageSettings(const QString &programFolder)
    : m_errors(&ErrorReporter::instance()), m_keyRegistry(QStringLiteral("KESTROVA.KFS")),
      m_programFolder(programFolder)
{
}

QString ManageSettings::AggiungiSeparatore(const QString &folder)
{
    QString text = FileSystemObject::native(folder.trimmed());
    if (text.isEmpty())
        return text;
    while (text.size() > 1 && text.endsWith(QDir::separator()))
        text.chop(1);
    return withSeparator(text);
}

void ManageSettings::Init()
{
    m_errors->Clear();
    m_settings = std::make_unique<SettingsCollection>();
    for (const Declared &setting : kSettings)
        m_settings->Add(QString::fromLatin1(setting.name), setting.kind);
}

void ManageSettings::SaveSettings()
{
    m_errors->Clear();
}

void ManageSettings::LoadSettings()
{
    m_errors->Clear();
    m_loadErrors.clear();
    try {
        load();
        // Warnings of a load that went through are shown all the same.
        m_loadErrors = m_errors->entries();
    } catch (const KvError &error) {
        m_errors->Report(error, kSource, ErrorEntry::Failure, true);
        m_loadErrors = m_errors->entries();
    } catch (const std::exception &error) {
        m_errors->Report(ErrorNumbers::GenericMessage, 0, QString::fromLocal8Bit(error.what()), kSource,
                         ErrorEntry::Failure, true, 0);
        m_loadErrors = m_errors->entries();
    }
}

void ManageSettings::ShowLoadErrors()
{
    if (m_loadErrors.isEmpty())
        return;
    // What was cleared from the list meanwhile is put back before it is shown.
    for (const ErrorEntry &entry : std::as_const(m_loadErrors)) {
        bool present = false;
        for (const ErrorEntry &listed : m_errors->entries())
            present = present || (listed.number == entry.number && listed.description == entry.description
                                  && listed.source == entry.source);
        if (!present)
            m_errors->entries().append(entry);
    }
    m_loadErrors.clear();
    m_errors->ShowErrors();
}

void ManageSettings::conservaSeIlleggibile(const QString &file)
{
    QFile in(file);
    if (!in.exists())
        return;
    QString motivo;
    if (!in.open(QIODevice::ReadOnly)) {
        motivo = QStringLiteral("non si può aprire: ") + SystemErrorText::italiano(in.errorString());
    } else {
        const QByteArray content = in.readAll();
        in.close();
        static const QRegularExpression section(QStringLiteral("^[ \\t]*\\["), QRegularExpression::MultilineOption);
        if (content.contains('\0'))
            motivo = QStringLiteral("contiene dati che non sono testo");
        else if (!content.trimmed().isEmpty() && !section.match(QString::fromLatin1(content)).hasMatch())
            motivo = QStringLiteral("non contiene alcuna sezione");
    }
    if (motivo.isEmpty())
        return;
    const QString copia = file + QStringLiteral(".illeggibile-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString nome = QDir::toNativeSeparators(file);
    if (!QFile::copy(file, copia) || !QFile::resize(file, 0))
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Il file delle impostazioni '%1' non è leggibile (%2) e non è stato possibile conservarne "
                                     "una copia: il file non è stato modificato.")
                          .arg(nome, motivo));
    m_errors->Report(ErrorNumbers::UserMessage, 0,
                     QStringLiteral("Il file delle impostazioni '%1' non è leggibile (%2): ne è stata conservata una copia in "
                                    "'%3' e il programma riparte dalle impostazioni predefinite.")
                         .arg(nome, motivo, QDir::toNativeSeparators(copia)),
                     kSource, ErrorEntry::Warning, true, 0);
}

void ManageSettings::load()
{
    if (!m_settings)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("#Funzione Init in IManagerSettings non chiamata!"));
    if (m_settings->count() == 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("#Collection Settings non valorizzata!"));
    if (m_keyRegistry.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("#Parametro KeyRegistry non impostato!"));

    const QString programFolder = AggiungiSeparatore(
        m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder);
    const QFileInfo parent(QFileInfo(programFolder.chopped(1)).absolutePath());
    const QString baseFolder = AggiungiSeparatore(parent.exists() ? parent.canonicalFilePath() : parent.absoluteFilePath());

    Registry registry;
    if (registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE, RegistryKey, QStringLiteral("Master"), QString()).isEmpty())
        registry.SaveRegString(Registry::HKEY_LOCAL_MACHINE, RegistryKey, QStringLiteral("Master"), baseFolder);
    const QString master503 = registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE, RegistryKey, QStringLiteral("Master503"), QString());
    SettingsCollection &settings = *m_settings;
    settings.item(QStringLiteral("PathOrvaldaSystem"))
        .setValue(registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE, RegistryKey, QStringLiteral("OrvaldaSystem"), QString()));
    // The word processor and the printer-to-PDF program lie beside the program unless the
    // installation names a common folder of their own.
    const QString common = registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE, RegistryKey, QStringLiteral("OrvaldaCommon"), QString());
    settings.item(QStringLiteral("PathOrvaldaCommon")).setValue(common.isEmpty() ? programFolder : common);

    const QString settingsFolder = CartellaImpostazioni(programFolder);
    INIWrapper ini;
    ini.setFilename(settingsFolder + SettingsFile);
    conservaSeIlleggibile(ProfileFile::resolve(ini.filename()));
    // The sections a new file lacks, in one replacement of the file: a program killed
    // meanwhile leaves all of them or none, never a [Path] without the dictionary.
    QList<ProfileFile::Entry> missing;
    if (ini.ReadSection(QStringLiteral("Path")).isEmpty())
        missing << ProfileFile::Entry{QStringLiteral("Path"), QStringLiteral("PathReports"), baseFolder + QStringLiteral("reports") + QDir::separator()}
                << ProfileFile::Entry{QStringLiteral("Path"), QStringLiteral("PathLayouts"), baseFolder + QStringLiteral("layouts") + QDir::separator()}
                << ProfileFile::Entry{QStringLiteral("Path"), QStringLiteral("FullPathDictionary"), programFolder + QStringLiteral("dictionary.mdb")}
                << ProfileFile::Entry{QStringLiteral("Path"), QStringLiteral("PathDatabase"), QString()}
                << ProfileFile::Entry{QStringLiteral("Path"), QStringLiteral("PathOmnigest"), QString()};
    if (ini.ReadSection(QStringLiteral("Installation")).isEmpty())
        missing << ProfileFile::Entry{QStringLiteral("Installation"), QStringLiteral("Client"), QStringLiteral("1")}
                << ProfileFile::Entry{QStringLiteral("Installation"), QStringLiteral("Server"), QStringLiteral("0")};
    if (ini.ReadSection(QStringLiteral("Options")).isEmpty())
        missing << ProfileFile::Entry{QStringLiteral("Options"), QStringLiteral("AutoComplete"), QStringLiteral("1")};
    if (!missing.isEmpty())
        ProfileFile::writeValues(ini.filename(), missing);

    auto set = [&](const char *name, const KvValue &value) { settings.item(QString::fromLatin1(name)).setValue(value); };
    auto read = [&](const char *section, const char *key) {
        return ini.ReadValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    set("INIConfigFile", ini.filename());
    set("IsClient", read("Installation", "Client") == QLatin1String("1"));
    set("IsServer", read("Installation", "Server") == QLatin1String("1"));
    set("PathMaster", baseFolder);
    set("PathMaster503", master503);
    set("PathBin", programFolder);
    set("PathReports", read("Path", "PathReports").trimmed());
    set("PathLayouts", read("Path", "PathLayouts").trimmed());
    set("FullPathDictionary", read("Path", "FullPathDictionary"));
    set("PathTemp", baseFolder + QStringLiteral("Temp") + QDir::separator());
    // The folder the settings file names is used with one separator at its end, however
    // it was typed.
    const QString database = AggiungiSeparatore(read("Path", "PathDatabase"));
    set("PathDatabase", database);
    set("PathNormativa", baseFolder + QStringLiteral("normativa") + QDir::separator());
    const QString models = database + QStringLiteral("ModelliRTF");
    set("PathModelli", models);
    set("PathModelliOriginali", FileSystemObject::BuildPath(models, QStringLiteral("Originali")));
    set("AutoComplete", read("Options", "AutoComplete") == QLatin1String("1"));
    set("PathOmnigest", read("Path", "PathOmnigest").trimmed());

    const QString temp = settings.item(QStringLiteral("PathTemp")).value().toString();
    if (!FileSystemObject::FolderExists(temp))
        FileSystemObject::CreateFolder(temp);
    set("PathIcon", settings.item(QStringLiteral("PathLayouts")).value().toString() + QStringLiteral("IconeMenu") + QDir::separator());
    set("IDStudio", 1);
    ini.CloseFile();
}
