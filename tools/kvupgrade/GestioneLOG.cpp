#include "tools/kvupgrade/GestioneLOG.h"
#include "platform/os/Shell.h"
#include "platform/os/Windows1252.h"
#include "tools/kvupgrade/Dichiarazioni.h"

#include <QFile>
#include <QStringList>

namespace KVUpgrade::GestioneLOG {

namespace {

QStringList &waiting()
{
    static QStringList lines;
    return lines;
}

void append(const QStringList &lines)
{
    QFile log(percorso());
    // Errors while writing are passed over: the log must never stop the upgrade.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (const QString &line : lines)
        log.write(Windows1252::encode(line + QStringLiteral("\r\n")));
}

} // namespace

QString percorso()
{
    const Dichiarazioni &state = Dichiarazioni::instance();
    return state.percorsi.Log.isEmpty() ? QString() : state.percorsi.Log + state.NomeFileLog;
}

void ScriviLog(const QString &line)
{
    if (percorso().isEmpty()) {
        waiting() << line;
        return;
    }
    Apri();
    append({line});
}

void ScriviTitolo(const QString &title)
{
    ScriviLog(QString());
    ScriviLog(title);
    ScriviLog(QString());
}

void Apri()
{
    if (percorso().isEmpty() || waiting().isEmpty())
        return;
    append(waiting());
    waiting().clear();
}

void MostraLog()
{
    const QString file = percorso();
    if (!file.isEmpty())
        Shell::open(QStringLiteral("open"), file);
}

void azzera()
{
    waiting().clear();
}

} // namespace KVUpgrade::GestioneLOG
