#include "main/ministry/DelegheF24.h"
#include "archive_engine/Regarch.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "main/common/TaxCode.h"
#include "platform/data/CsvText.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

const bool installed = [] {
    CollegamentoF24::setFactory([] { return std::make_unique<DelegheF24>(); });
    return true;
}();

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

DatabaseConnection &principale()
{
    return databases().mainConnection();
}

struct Riga
{
    QString codiceFiscale;
    double importo = 0;
    double originale = 0;
    int provenienza = 0;
};

[[noreturn]] void rifiuta(const QString &path, int line, const QString &what)
{
    throw KvError(ErrorNumbers::UserMessage, QStringLiteral("File delle deleghe F24 %1, riga %2: %3").arg(path).arg(line).arg(what));
}

// An amount of the file: euros, up to twelve digits, with a decimal comma or point; no
// exponent, no "nan" or "inf", nothing below zero.
double importo(const QString &path, int line, const QString &column, const QString &text)
{
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]{1,12}([.,][0-9]+)?$"));
    const QString valore = text.trimmed();
    if (!forma.match(valore).hasMatch())
        rifiuta(path, line, QStringLiteral("l'importo \"%1\" della colonna %2 non è un importo valido.").arg(text, column));
    const double value = QString(valore).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    if (value < 0)
        rifiuta(path, line, QStringLiteral("l'importo %1 della colonna %2 è negativo.").arg(valore, column));
    return value;
}

// A person's tax code of 16 characters or a company's number of 11 digits, each with its check character.
bool codiceFiscaleValido(const QString &code)
{
    static const QRegularExpression persona(QStringLiteral("^[A-Z0-9]{16}$")), societa(QStringLiteral("^[0-9]{11}$"));
    if (persona.match(code).hasMatch())
        return ModuloCommon::fnVerificaCodiceFiscale(code) == 0;
    return societa.match(code).hasMatch() && ModuloCommon::fnVerificaPartitaIVA(code) == 0;
}

// The file is Windows-1252, or UTF-8 with a byte-order mark as a spreadsheet may save it.
QString testo(const QString &path, const QByteArray &bytes)
{
    bool invalido = false;
    const QString text = Windows1252::decodeFile(bytes, &invalido);
    if (invalido)
        rifiuta(path, 1, QStringLiteral("il file è segnato come testo UTF-8 ma non è un testo UTF-8 valido: salvarlo di nuovo "
                                        "come CSV in Windows-1252."));
    return text;
}

QList<Riga> leggi(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile leggere il file delle deleghe F24: ") + path);
    int aperta = 0;
    const QList<CsvText::Record> records = CsvText::parse(testo(path, file.readAll()), &aperta);
    if (aperta)
        rifiuta(path, aperta, QStringLiteral("un valore tra virgolette aperto non è chiuso."));
    static const QStringList intestazione{QStringLiteral("CodiceFiscale"), QStringLiteral("Importo"), QStringLiteral("ImportoOriginale"),
                                          QStringLiteral("Provenienza")};
    if (records.isEmpty())
        rifiuta(path, 1, QStringLiteral("manca l'intestazione %1.").arg(intestazione.join(QLatin1Char(';'))));
    QStringList nomi;
    for (const QString &nome : records.first().fields)
        nomi << nome.trimmed();
    if (nomi.join(QLatin1Char(';')).compare(intestazione.join(QLatin1Char(';')), Qt::CaseInsensitive) != 0)
        rifiuta(path, records.first().line,
                QStringLiteral("l'intestazione \"%1\" non è %2.").arg(nomi.join(QLatin1Char(';')), intestazione.join(QLatin1Char(';'))));
    QList<Riga> lette;
    for (int r = 1; r < records.size(); ++r) {
        const int line = records.at(r).line;
        const QStringList &campi = records.at(r).fields;
        if (std::all_of(campi.cbegin(), campi.cend(), [](const QString &campo) { return campo.trimmed().isEmpty(); }))
            continue;   // a line of blanks, as spreadsheets leave at the end
        if (campi.size() != intestazione.size())
            rifiuta(path, line, QStringLiteral("ha %1 valori invece di %2.").arg(campi.size()).arg(intestazione.size()));
        const QString codice = campi.at(0).trimmed().toUpper();
        if (!codiceFiscaleValido(codice))
            rifiuta(path, line, QStringLiteral("il codice fiscale \"%1\" non è valido.").arg(codice.left(20)));
        bool ok = false;
        const int provenienza = campi.at(3).trimmed().toInt(&ok);
        if (!ok || provenienza < 1 || provenienza > 7)
            rifiuta(path, line, QStringLiteral("la Provenienza \"%1\" non è una procedura da 1 a 7.").arg(campi.at(3)));
        lette << Riga{codice, importo(path, line, intestazione.at(1), campi.at(1)), importo(path, line, intestazione.at(2), campi.at(2)), provenienza};
    }
    // An empty month is more likely a failed export than a month without payments.
    if (lette.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il file delle deleghe F24 %1 non contiene deleghe: nessuna importata.").arg(path));
    return lette;
}

// Runs the work in one transaction of the general database, undone when it fails.
template<class Work> void inTransazione(Work work)
{
    TransactionManager &transazioni = databases().mainTransactions();
    transazioni.BeginTrans();
    try {
        work();
        transazioni.CommitTrans();
    } catch (...) {
        if (transazioni.inTransaction())
            transazioni.RollbackTrans();
        throw;
    }
}

} // namespace

QString DelegheF24::NomeFile(int mese, int anno)
{
    return QStringLiteral("F24_%1_%2.csv").arg(anno, 4, 10, QLatin1Char('0')).arg(mese, 2, 10, QLatin1Char('0'));
}

void DelegheF24::ImportaMese(int mese, int anno)
{
    const QString cartella =
        CommonApplication::instance().environment().settings()->item(QStringLiteral("PathOmnigest")).value().toString();
    if (cartella.trimmed().isEmpty())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La cartella di scambio del gestionale (PathOmnigest) non è impostata."));
    const QList<Riga> righe = leggi(QDir(cartella).filePath(NomeFile(mese, anno)));
    inTransazione([&] {
        BoundStatement::execute(principale(), QStringLiteral("DELETE FROM F24 WHERE Anno = ? AND Mese = ? AND Stato NOT IN (1, 4, 5)"),
                                {anno, mese});
        // The consolidated ones, matched in turn by the file's lines.
        struct Consolidata
        {
            qint64 id;
            Riga riga;
            bool trovata = false;
        };
        QList<Consolidata> consolidate;
        for (auto r = BoundStatement::open(principale(),
                                           QStringLiteral("SELECT idF24, CodiceFiscale, Importo, ImportoOriginale, Provenienza, Stato "
                                                          "FROM F24 WHERE Anno = ? AND Mese = ? ORDER BY idF24"),
                                           {anno, mese});
             !r->eof(); r->MoveNext()) {
            const bool modificata = r->value(QStringLiteral("Stato")).toInt() == 1;
            consolidate << Consolidata{r->value(QStringLiteral("idF24")).toLongLong(),
                                       {r->value(QStringLiteral("CodiceFiscale")).toString().toUpper(),
                                        r->value(modificata ? QStringLiteral("ImportoOriginale") : QStringLiteral("Importo")).toDouble(),
                                        r->value(QStringLiteral("ImportoOriginale")).toDouble(),
                                        r->value(QStringLiteral("Provenienza")).toInt()}};
        }
        QList<Riga> nuove;
        for (const Riga &riga : righe) {
            const auto stessa = std::find_if(consolidate.begin(), consolidate.end(), [&](const Consolidata &c) {
                return !c.trovata && c.riga.codiceFiscale == riga.codiceFiscale && c.riga.provenienza == riga.provenienza
                       && qFuzzyCompare(c.riga.importo + 1, riga.importo + 1);
            });
            if (stessa != consolidate.end()) {
                stessa->trovata = true;
                BoundStatement::execute(principale(), QStringLiteral("UPDATE F24 SET Stato = 4, Importo = ? WHERE idF24 = ?"),
                                        {riga.importo, stessa->id});
                continue;
            }
            const auto cambiata = std::find_if(consolidate.begin(), consolidate.end(), [&](const Consolidata &c) {
                return !c.trovata && c.riga.codiceFiscale == riga.codiceFiscale && c.riga.provenienza == riga.provenienza;
            });
            if (cambiata != consolidate.end()) {
                cambiata->trovata = true;
                BoundStatement::execute(principale(),
                                        QStringLiteral("UPDATE F24 SET Stato = 1, Importo = ?, ImportoOriginale = ? WHERE idF24 = ?"),
                                        {riga.importo, cambiata->riga.importo, cambiata->id});
                continue;
            }
            nuove << riga;
        }
        for (const Consolidata &c : consolidate)
            if (!c.trovata)
                BoundStatement::execute(principale(), QStringLiteral("UPDATE F24 SET Stato = 5 WHERE idF24 = ?"), {c.id});
        for (const Riga &riga : nuove) {
            auto cliente = BoundStatement::open(principale(),
                                                QStringLiteral("SELECT 1 FROM Soggetto WHERE CodiceFiscale = ? AND StatoSoggetto = 4"),
                                                {riga.codiceFiscale});
            BoundStatement::execute(principale(),
                                    QStringLiteral("INSERT INTO F24 (CodiceFiscale, Anno, Mese, Importo, ImportoOriginale, Stato, "
                                                   "Provenienza) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                    {riga.codiceFiscale, anno, mese, riga.importo, riga.originale, cliente->eof() ? 3 : 2,
                                     riga.provenienza});
        }
    });
}

void DelegheF24::ConsolidaDelega(const QString &data, int idF24)
{
    const QString registrazione = CommonApplication::instance().utility().DateToStorage(data);
    if (registrazione.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La data di consolidamento non è valida: ") + data);
    // Everything the consolidation decides on is read under the write lock: another
    // workstation may have consolidated the delegation, or imported its month again, meanwhile.
    inTransazione([&] {
        auto delega = BoundStatement::open(principale(), QStringLiteral("SELECT * FROM F24 WHERE idF24 = ?"), {idF24});
        if (delega->eof())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La delega F24 non esiste più."));
        if (delega->value(QStringLiteral("Stato")).toInt() == 4)
            throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("Delega F24 già consolidata!"));
        if (delega->value(QStringLiteral("Stato")).toInt() == 3)
            throw KvError(ErrorNumbers::GenericMessage,
                          QStringLiteral("Occorre consolidare l'anagrafica prima di procedere per consolidare la delega F24!"));
        const QString codiceFiscale = delega->value(QStringLiteral("CodiceFiscale")).toString();
        const int anno = delega->value(QStringLiteral("Anno")).toInt();
        const int mese = delega->value(QStringLiteral("Mese")).toInt();
        // A smaller delegation brings its group, as the list shows it.
        QList<std::pair<qint64, double>> gruppo;
        if (delega->value(QStringLiteral("Importo")).toDouble() >= Soglia) {
            gruppo << std::pair{qint64(idF24), delega->value(QStringLiteral("Importo")).toDouble()};
        } else {
            for (auto r = BoundStatement::open(principale(),
                                               QStringLiteral("SELECT idF24, Importo FROM F24 WHERE Anno = ? AND Mese = ? AND CodiceFiscale = ? "
                                                              "AND Stato = ? AND Importo < ? ORDER BY idF24"),
                                               {anno, mese, codiceFiscale, delega->value(QStringLiteral("Stato")), Soglia});
                 !r->eof(); r->MoveNext())
                gruppo << std::pair{r->value(QStringLiteral("idF24")).toLongLong(), r->value(QStringLiteral("Importo")).toDouble()};
        }
        auto cliente = BoundStatement::open(principale(), QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE CodiceFiscale = ? ORDER BY IDSoggetto"),
                                            {codiceFiscale});
        if (cliente->eof())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessun cliente in anagrafica con il codice fiscale ") + codiceFiscale);
        const qint64 idCliente = cliente->value(QStringLiteral("IDSoggetto")).toLongLong();
        QList<int> servizi;
        for (const auto &[id, valore] : gruppo) {
            const qint64 numero = BoundStatement::open(principale(), QStringLiteral("SELECT coalesce(max(NumeroRegistrazione), 0) + 1 FROM Prestazioni"), {})
                                      ->field(0)
                                      .value()
                                      .toLongLong();
            BoundStatement::execute(principale(),
                                    QStringLiteral("INSERT INTO Prestazioni (DataRegistrazione, NumeroRegistrazione, Descrizione, "
                                                   "DataFinePrestazione, ImportoIndeterminato, IDValute, ImportoEuro) VALUES (?, ?, ?, ?, 0, 1, ?)"),
                                    {registrazione, numero, QStringLiteral("Versamento F24 %1/%2").arg(mese, 2, 10, QLatin1Char('0')).arg(anno),
                                     registrazione, valore});
            const qint64 servizio = BoundStatement::open(principale(), QStringLiteral("SELECT last_insert_rowid()"), {})->field(0).value().toLongLong();
            BoundStatement::execute(principale(), QStringLiteral("INSERT INTO TitoloRappresentanza (Codice) VALUES ('')"), {});
            const qint64 titolo = BoundStatement::open(principale(), QStringLiteral("SELECT last_insert_rowid()"), {})->field(0).value().toLongLong();
            BoundStatement::execute(principale(),
                                    QStringLiteral("INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto, "
                                                   "IDTitoloRappresentanza) VALUES (?, ?, 0, ?)"),
                                    {servizio, idCliente, titolo});
            servizi << int(servizio);
        }
        auto motore = Regarch::createManager();
        if (servizi.size() == 1)
            motore->SalvaRegistrazione(servizi.first());
        else
            motore->SalvaRegistrazioni(servizi, true);
        if (motore->lastCallFailed())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        for (const auto &[id, valore] : gruppo)
            BoundStatement::execute(principale(), QStringLiteral("UPDATE F24 SET Stato = 4 WHERE idF24 = ?"), {id});
    });
}
