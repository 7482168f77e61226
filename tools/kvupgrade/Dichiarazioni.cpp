#include "tools/kvupgrade/Dichiarazioni.h"
#include "platform/os/FileSystemObject.h"

#include <QDir>

namespace KVUpgrade {

Edizione Edizione::di(int numero)
{
    const bool studio = numero == 501;
    const QString prodotto = studio ? QStringLiteral("Kestrova.kfs") : QStringLiteral("Kestrova.kfa");
    return Edizione{numero, QStringLiteral("Aggiornamento di ") + prodotto,
                    studio ? QStringLiteral("Kestrova.exe") : QStringLiteral("Kestrova503.exe"), prodotto,
                    QStringLiteral("/Il Software di Orvalda/") + prodotto + QLatin1Char('/')};
}

Dichiarazioni &Dichiarazioni::instance()
{
    static Dichiarazioni state;
    return state;
}

void Dichiarazioni::reset(const QString &programFolder, const QDateTime &start)
{
    Dichiarazioni &state = instance();
    state = Dichiarazioni();
    state.cartellaProgramma = conSeparatore(programFolder);
    state.NomeFileLog = QStringLiteral("Aggiornamento ") + start.toString(QStringLiteral("yyyyMMdd HHmm")) + QStringLiteral(".LOG");
}

void progresso(const QString &line)
{
    if (Dichiarazioni::instance().AggiungiProgress)
        Dichiarazioni::instance().AggiungiProgress(line);
}

QString percorsoIn(const QString &folder, const QString &name)
{
    const QString spelt = QDir::toNativeSeparators(conSeparatore(folder) + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString found = FileSystemObject::resolve(spelt);
    return found.isEmpty() ? spelt : found + (spelt.endsWith(QDir::separator()) && !found.endsWith(QDir::separator()) ? QString(QDir::separator()) : QString());
}

QString conSeparatore(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    return native.isEmpty() || native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

} // namespace KVUpgrade
