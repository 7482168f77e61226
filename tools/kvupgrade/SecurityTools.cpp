#include "tools/kvupgrade/SecurityTools.h"
#include "platform/os/SystemErrorText.h"
#include "platform/errors/KvError.h"
#include "platform/os/ProgramNames.h"
#include "platform/os/SystemVersion.h"
#include "shared/system/Registry.h"
#include "tools/kvupgrade/GestioneLOG.h"
#include "tools/kvupgrade/SistemaOperativo.h"

#include <QFile>
#include <cstring>
#include <unistd.h>

namespace KVUpgrade::SecurityTools {

namespace {

bool administratorByVersion()
{
    SistemaOperativo system;
    system.Init();
    const int code = system.sistemaOperativo();
    return code == 6 || code == 7 || code == 8;
}

} // namespace

bool IsAdministrator()
{
    return administratorByVersion() || geteuid() == 0;
}

long IsAdministratorByName(const QString &, const QString &, const QString &)
{
    return administratorByVersion() ? 0 : NonSupportato;
}

long IsElevated(bool &)
{
    GestioneLOG::ScriviLog(QStringLiteral("IsElevated: OpenProcessToken failed!!! - err=%1").arg(NonSupportato));
    return NonSupportato;
}

bool IsUACEnabled()
{
    return Registry().ReadRegWord(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"),
                                  QStringLiteral("EnableLUA")) == 1;
}

long RunAsUser(const QString &, const QString &, const QString &, const QString &, const QString &, bool)
{
    const SystemVersion version = SystemVersion::query();
    if (!(version.major > 4 && version.platform == 2))
        throw KvError(-1, QStringLiteral("La funzionalità richiesta non disponibile. Il Sistema Operativo in uso non è più supportato !"),
                      QStringLiteral("SecurityTools.RunAsUser"));
    return NonSupportato;
}

bool FileExists(const QString &path)
{
    QFile file(ProgramNames::resolve(path));
    return !file.fileName().isEmpty() && file.open(QIODevice::ReadOnly);
}

QString DescrizioneErroreSistema(long code)
{
    if (code == NonSupportato)
        return QStringLiteral("La richiesta non è supportata.");
    const char *text = code > 0 && code < 4096 ? std::strerror(static_cast<int>(code)) : nullptr;
    if (!text || QByteArray(text).startsWith("Unknown error"))
        return QStringLiteral("Descrizione dell'errore non trovata.");
    return SystemErrorText::italiano(QString::fromLocal8Bit(text));
}

} // namespace KVUpgrade::SecurityTools
