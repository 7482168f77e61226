#include "tools/kvupgrade/Varie.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/ProgramNames.h"
#include "platform/os/RunningInstance.h"
#include "platform/os/Windows1252.h"
#include "shared/system/ManageSettings.h"
#include "shared/system/Registry.h"
#include "tools/kvupgrade/Dichiarazioni.h"
#include "tools/kvupgrade/GestioneFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace KVUpgrade {

namespace {

QString cartellaOrvalda(const QString &name, const QString &registryValue)
{
    Registry registry;
    const QString programFiles = registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE,
                                                        QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION"),
                                                        QStringLiteral("PROGRAMFILESDIR"), QString());
    QString folder;
    if (!programFiles.isEmpty())
        folder = conSeparatore(programFiles) + QStringLiteral("ORVALDASPA/") + name;
    else
        // The workstation's own record of the maker's folders; never the file system's root.
        folder = registry.ReadRegString(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, registryValue, QString());
    if (folder.isEmpty())
        return QString();
    Varie::CreaCartella(folder);
    return conSeparatore(folder);
}

} // namespace

namespace Varie {

void CreaCartella(const QString &path)
{
    if (!path.isEmpty())
        QDir().mkpath(path);
}

QString WinSystemPath()
{
    return conSeparatore(KnownFolders::systemFolder());
}

QString WinPath()
{
    return conSeparatore(KnownFolders::windowsFolder());
}

QString OrvaldaSystem()
{
    return cartellaOrvalda(QStringLiteral("SYSTEM"), QStringLiteral("OrvaldaSystem"));
}

QString OrvaldaCommon()
{
    return cartellaOrvalda(QStringLiteral("COMMON"), QStringLiteral("OrvaldaCommon"));
}

bool RegistraOEsegui(const QString &path)
{
    if (path.size() <= 4)
        return false;
    const QString suffix = path.right(3).toUpper();
    if (suffix == QLatin1String("EXE")) {
        const QString program = ProgramNames::resolve(path);
        return !program.isEmpty() && QProcess::startDetached(program, {});
    }
    // Components register themselves on Windows only: here there is nothing to do.
    return suffix == QLatin1String("OCX") || suffix == QLatin1String("DLL");
}

bool VerificaVersioneMinima(QString &minimum, QString &installed)
{
    Dichiarazioni &state = Dichiarazioni::instance();
    minimum.clear();
    try {
        QFile file(percorsoIn(state.CartellaAggiornamento, QStringLiteral("QXRequest.ASC")));
        if (!file.open(QIODevice::ReadOnly)) {
            installed = QStringLiteral("<file di versione minima non trovato>");
            return false;
        }
        const QStringList lines = Windows1252::decode(file.readAll()).split(QLatin1Char('\n'));
        int parts[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const double value = i < lines.size() ? lines.at(i).trimmed().toDouble(&ok) : 0;
            if (!ok || value < -32768 || value > 32767)
                throw std::runtime_error("Tipo non corrispondente");
            parts[i] = qRound(value);
        }
        minimum = QStringLiteral("%1.%2.00.%3").arg(parts[0], 2, 10, QLatin1Char('0')).arg(parts[1], 2, 10, QLatin1Char('0'))
                      .arg(parts[2], 4, 10, QLatin1Char('0'));
        installed = GestioneFile::GetFileVersion(state.percorsi.BinClient + state.edizione.programma);
        state.versioneInstallata = installed;
        return installed.compare(minimum) >= 0;
    } catch (const std::exception &error) {
        installed = QLatin1Char('<') + QString::fromLocal8Bit(error.what()) + QLatin1Char('>');
        return false;
    }
}

} // namespace Varie

namespace PrivacyEsecuzione {

bool ProgrammaInEsecuzione()
{
    return RunningInstance::isRunning(Dichiarazioni::instance().edizione.prodotto);
}

} // namespace PrivacyEsecuzione

} // namespace KVUpgrade
