#include "platform/common/ArchiveYears.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace ArchiveYears {

namespace {

struct Row
{
    qint64 id = 0;
    QString numero;
    QString data;
    QString dataRettifica;
    qint64 rettificato = 0;
    int frazione = 0;
    qint64 multipla = 0;
    int stato = 0;
    int anno = 0;   // 0 while unknown
    QString cliente;
};

bool inForce(int stato)
{
    return stato == 0 || stato == 1 || stato == 4;
}

// Whether a first-version row belongs to the registration of the first-version row just
// before it: a registration's rows are written together, the same service's rows share
// its Multipla and a split group's services follow one another's fraction.
bool continues(const Row &previous, const Row &row)
{
    if (previous.rettificato != 0 || previous.numero != row.numero)
        return false;
    if (previous.multipla == row.multipla)
        return true;
    return previous.frazione > 0 && (row.frazione == previous.frazione || row.frazione == previous.frazione + 1);
}

} // namespace

Outcome fill(AdoConnection &connection, const QString &schema)
{
    Outcome outcome;
    const QString table = schema + QStringLiteral(".regarchPrestazioni");
    {
        auto missing = connection.Execute(QStringLiteral("SELECT 1 FROM %1 WHERE AnnoProgressivo IS NULL LIMIT 1").arg(table));
        if (missing->eof())
            return outcome;
    }
    QList<Row> rows;
    QHash<qint64, qsizetype> position;
    for (auto read = connection.Execute(QStringLiteral("SELECT idPrestazione, idProgressivo, Data, DataRettifica, idRettificato, idFrazione,"
                                                       " Multipla, idStato, AnnoProgressivo, idCliente FROM %1 ORDER BY idPrestazione")
                                            .arg(table));
         !read->eof(); read->MoveNext()) {
        Row row;
        row.id = read->field(0).value().toLongLong();
        row.numero = read->field(1).value().toString();
        row.data = read->field(2).value().toString();
        row.dataRettifica = read->field(3).value().toString().trimmed();
        row.rettificato = read->field(4).value().toLongLong();
        row.frazione = read->field(5).value().toInt();
        row.multipla = read->field(6).value().toLongLong();
        row.stato = read->field(7).value().toInt();
        row.anno = read->field(8).value().toInt();
        row.cliente = read->field(9).value().toString().trimmed();
        position.insert(row.id, rows.size());
        rows.append(row);
    }

    // First versions take the year of their registration's first row, the one that drew the
    // number; later versions that of the row they rectify, written before them.
    QList<qsizetype> senzaAnno;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Row &row = rows[i];
        if (row.anno != 0)
            continue;
        if (row.rettificato == 0) {
            row.anno = i > 0 && continues(rows.at(i - 1), row) ? rows.at(i - 1).anno : row.data.left(4).toInt();
        } else if (const auto rectified = position.constFind(row.rettificato); rectified != position.cend()) {
            row.anno = rows.at(*rectified).anno;
        }
        if (row.anno == 0)
            senzaAnno << i;
    }

    Command update;
    update.setActiveConnection(connection);
    update.setCommandText(QStringLiteral("UPDATE %1 SET AnnoProgressivo = ? WHERE idPrestazione = ? AND AnnoProgressivo IS NULL").arg(table));
    update.parameters().Append(Command::CreateParameter(QStringLiteral("anno"), 3, KvValue(0)));
    update.parameters().Append(Command::CreateParameter(QStringLiteral("id"), 3, KvValue(0)));
    for (const Row &row : std::as_const(rows)) {
        if (row.anno == 0)
            continue;
        update.parameters().item(0).setValue(KvValue(row.anno));
        update.parameters().item(1).setValue(KvValue(row.id));
        int changed = 0;
        update.Execute(&changed);
        outcome.filled += changed;
    }

    // The registrations this archive's earlier changes may have retired by mistake: a
    // change of one year's registration also took out of force the registration with the
    // same number of another year, leaving it with no version in force.
    struct Registrazione
    {
        QList<qsizetype> righe;
        bool inVigore = false;
    };
    QMap<std::pair<QString, int>, Registrazione> registrazioni;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Registrazione &r = registrazioni[{rows.at(i).numero, rows.at(i).anno}];
        r.righe << i;
        r.inVigore = r.inVigore || inForce(rows.at(i).stato);
    }
    // When a number's rows of another year were retired on the same date.
    QHash<QString, QHash<QString, QSet<int>>> ritiri;
    for (const Row &row : std::as_const(rows))
        if (!inForce(row.stato) && !row.dataRettifica.isEmpty())
            ritiri[row.numero][row.dataRettifica].insert(row.anno);
    const auto cliente = [&](const Registrazione &r) {
        QStringList codici;
        for (qsizetype i : r.righe)
            if (!rows.at(i).cliente.isEmpty() && !codici.contains(rows.at(i).cliente))
                codici << rows.at(i).cliente;
        QStringList nomi;
        for (const QString &codice : std::as_const(codici)) {
            Command name;
            name.setActiveConnection(connection);
            name.setCommandText(QStringLiteral("SELECT Denominazione FROM %1.regarchSoggetti WHERE idCodice = ? ORDER BY idSoggetto DESC LIMIT 1")
                                    .arg(schema));
            name.parameters().Append(Command::CreateParameter(QString(), 200, KvValue(codice)));
            auto found = name.Execute();
            nomi << (found && !found->eof() ? QStringLiteral("%1 (codice %2)").arg(found->field(0).value().toString().trimmed(), codice)
                                             : QStringLiteral("codice %1").arg(codice));
        }
        return nomi.join(QStringLiteral(", "));
    };
    for (auto it = registrazioni.cbegin(); it != registrazioni.cend(); ++it) {
        const Registrazione &r = it.value();
        if (r.inVigore)
            continue;
        const auto &[numero, anno] = it.key();
        const QString nome = QStringLiteral("Registrazione n. %1/%2, cliente %3: ").arg(numero.trimmed()).arg(anno).arg(cliente(r));
        bool annullata = false;
        QString altroAnno;
        for (qsizetype i : r.righe) {
            const Row &row = rows.at(i);
            annullata = annullata || row.stato == 2;
            for (const int altro : ritiri.value(row.numero).value(row.dataRettifica))
                if (altro != anno && altroAnno.isEmpty())
                    altroAnno = QStringLiteral("%1 (%2)").arg(altro).arg(row.dataRettifica);
        }
        if (!annullata)
            outcome.damaged << nome
                                   + QStringLiteral("nessuna sua versione è in vigore e non è stata annullata: la rettifica di una "
                                                    "registrazione con lo stesso numero l'ha tolta dall'archivio per errore. Verificarla.");
        else if (annullata && !altroAnno.isEmpty())
            outcome.damaged << nome
                                   + QStringLiteral("annullata nello stesso giorno in cui è stata cambiata la registrazione con lo stesso "
                                                    "numero dell'anno %1: verificare che l'annullamento fosse voluto.")
                                         .arg(altroAnno);
    }
    for (qsizetype i : std::as_const(senzaAnno))
        outcome.damaged << QStringLiteral("Riga %1 della registrazione n. %2: l'anno del numero non è determinabile (data «%3»).")
                               .arg(rows.at(i).id)
                               .arg(rows.at(i).numero.trimmed(), rows.at(i).data);
    return outcome;
}

} // namespace ArchiveYears
