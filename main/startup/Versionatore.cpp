#include "main/startup/Versionatore.h"
#include "platform/os/FileVersionInfo.h"
#include "shared/system/FileManager.h"
#include "shared/system/INIWrapper.h"

#include <QCoreApplication>
#include <QDir>

namespace Versionatore {

namespace {

struct Stato
{
    bool caricata = false;
    int major = 0;
    int minor = 0;
    int revision = 0;
    QString cartella;
};

Stato &stato()
{
    static Stato value;
    return value;
}

bool numero(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

void setFolder(const QString &folder)
{
    stato() = Stato();
    stato().cartella = folder;
}

void CaricaVersione()
{
    Stato &s = stato();
    s.caricata = true;
    const QString cartella = s.cartella.isEmpty() ? QCoreApplication::applicationDirPath() : s.cartella;
    const QString file = QDir(cartella).filePath(QStringLiteral("Version.ini"));
    if (FileManager::FileEsiste(file)) {
        try {
            INIWrapper ini;
            ini.setFilename(file);
            int major = 0, minor = 0, revision = 0;
            const QString section = QStringLiteral("Version");
            if (numero(ini.ReadValue(section, QStringLiteral("Major")), major)
                && numero(ini.ReadValue(section, QStringLiteral("Minor")), minor)
                && numero(ini.ReadValue(section, QStringLiteral("Revision")), revision)) {
                s.major = major;
                s.minor = minor;
                s.revision = revision;
                return;
            }
        } catch (const std::exception &) {
            // An unreadable file counts as a missing one.
        }
    }
    // The build's patch number is the program's revision.
    const FileVersion own = FileVersionInfo::build();
    s.major = own.major;
    s.minor = own.minor;
    s.revision = own.build;
}

QString VersioneProgramma(bool SenzaRevisione, bool DueCifre)
{
    if (!stato().caricata)
        CaricaVersione();
    const Stato &s = stato();
    const auto testo = [DueCifre](int value) {
        return DueCifre ? QString::number(value).rightJustified(2, QLatin1Char('0')) : QString::number(value);
    };
    QString version = testo(s.major) + QLatin1Char('.') + testo(s.minor);
    if (!SenzaRevisione)
        version += QLatin1Char('.') + testo(s.revision);
    return version;
}

} // namespace Versionatore
