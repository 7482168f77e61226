#include "main/clients/OmnigestLink.h"
#include "platform/os/SystemErrorText.h"
#include "archive_engine/Regarch.h"
#include "main/common/AnomalieSoggetto.h"
#include "main/common/FieldValidators.h"
#include "main/common/TaxCode.h"
#include "main/controls/Avanzamento.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/Interaction.h"
#include "platform/data/CsvText.h"
#include "platform/data/Field.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"
#include "shared/system/Utility.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <unistd.h>

namespace {

// The program's link is this one; the tests install theirs.
const bool installed = [] {
    IOmnigestLink::setFactory([] { return std::make_unique<OmnigestLink>(); });
    return true;
}();

const QString kCodice = QStringLiteral("codiceomnigest");
const QString kTipo = QStringLiteral("TipoSoggetto");

// Columns that belong to the program: the keys, the state, the link to the archive and to
// the software, and the links between clients of the register.
const QStringList kNonDati{QStringLiteral("IDSoggetto"),       QStringLiteral("StatoSoggetto"),
                           QStringLiteral("idSoggettoRegarch"), kCodice,
                           QStringLiteral("Provenienza"),       kTipo,
                           QStringLiteral("IDRappresentanteLegale"), QStringLiteral("idtitolareeffettivo")};

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

QString soggetto()
{
    return databases().TableName(QStringLiteral("Soggetto"));
}

[[noreturn]] void messaggio(const QString &text)
{
    throw KvError(ErrorNumbers::UserMessage, text, Utility::ProgramName() + QStringLiteral(".OmnigestLink"));
}

// The exchange folder, with its separator.
QString cartella()
{
    SettingsCollection *settings = CommonApplication::instance().environment().settings();
    const QString path = settings && settings->contains(QStringLiteral("PathOmnigest"))
                             ? settings->item(QStringLiteral("PathOmnigest")).value().toString().trimmed()
                             : QString();
    if (path.isEmpty())
        messaggio(QStringLiteral("La cartella dei file del gestionale integrato non è impostata (PathOmnigest)."));
    if (!QFileInfo(path).isDir())
        messaggio(QStringLiteral("La cartella dei file del gestionale integrato non esiste: %1").arg(path));
    return SettingsEnvironment::withSeparator(path);
}

// Why a value of the file cannot be stored as it stands: a control character (line breaks
// only in a long text) or one of the bytes the code page leaves undefined, which the
// decoding keeps as the control characters of the same value; empty when it can.
QString carattereNonAmmesso(const QString &value, bool memo)
{
    const auto hex = [](ushort code) { return QStringLiteral("0x") + QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper(); };
    for (const QChar c : value) {
        const ushort code = c.unicode();
        if (memo && (c == QLatin1Char('\r') || c == QLatin1Char('\n')))
            continue;
        if (code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D)
            return QStringLiteral("il byte %1, che la codifica Windows-1252 non definisce").arg(hex(code));
        if (code < 0x20)
            return QStringLiteral("il carattere di controllo %1").arg(hex(code));
    }
    return QString();
}

bool vuoto(const KvValue &value)
{
    return value.isNull() || value.isEmpty() || value.toString().isEmpty();
}

// A stored value against the file's: a blank number and a Null text equal their empty forms.
bool uguale(const KvValue &stored, const KvValue &file, bool numero)
{
    if (vuoto(stored) || vuoto(file))
        return vuoto(stored) == vuoto(file);
    if (numero)
        return stored.toLongLong() == file.toLongLong();
    return stored.toString() == file.toString();
}

std::shared_ptr<Recordset> leggiCliente(int idSoggetto)
{
    auto row = BoundStatement::open(databases().mainConnection(),
                                    QStringLiteral("SELECT * FROM %1 WHERE IDSoggetto = ?").arg(soggetto()), {idSoggetto});
    if (row->eof())
        messaggio(QStringLiteral("Il soggetto %1 non è presente in anagrafica.").arg(idSoggetto));
    return row;
}

QString testo(Recordset &row, const QString &name)
{
    const KvValue value = row.value(name);
    return value.isNull() ? QString() : value.toString();
}

// The file a client's procedure reads: the eighth procedure is the fourth's.
int fileDellaProcedura(Recordset &cliente)
{
    const KvValue value = cliente.value(QStringLiteral("Provenienza"));
    const int procedura = vuoto(value) ? 0 : static_cast<int>(value.toLongLong());
    if (procedura == 8)
        return 4;
    if (procedura < 1 || procedura > 7)
        messaggio(QStringLiteral("Il soggetto %1 non ha una procedura del gestionale integrato (Provenienza %2).")
                      .arg(testo(cliente, QStringLiteral("Denominazione")), value.toString()));
    return procedura;
}

} // namespace

const QString OmnigestLink::FileConsolidati = QStringLiteral("consolidati.csv");

namespace {

// The table of pending receipts reaches a firm with the alignment of its structure.
bool tabellaRicevute()
{
    return !BoundStatement::open(databases().mainConnection(),
                                 QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                                 {OmnigestLink::TabellaRicevute})
                ->eof();
}

} // namespace

const QString OmnigestLink::TabellaRicevute = QStringLiteral("RicevuteOmnigest");

int OmnigestLink::posizione(const QList<Colonna> &colonne, const QString &nome)
{
    for (int c = 0; c < colonne.size(); ++c)
        if (colonne.at(c).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString OmnigestLink::NomeFile(int procedura)
{
    return QStringLiteral("clienti%1.csv").arg(procedura);
}

const QList<OmnigestLink::Colonna> &OmnigestLink::colonneSoggetto()
{
    if (!m_colonne.isEmpty())
        return m_colonne;
    auto rows = databases().mainConnection().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(soggetto()));
    for (int i = 0; i < rows->fields().count(); ++i) {
        const Field &field = rows->fields().item(i);
        const int type = field.type();
        m_colonne.append({field.name(),
                          type == Field::SmallInt || type == Field::Integer || type == Field::TinyInt || type == Field::Boolean,
                          type == Field::LongVarChar, type == Field::VarChar ? field.definedSize() : 0});
    }
    rows->Close();
    return m_colonne;
}

const OmnigestLink::Archivio &OmnigestLink::archivio(int procedura)
{
    const QString path = cartella() + NomeFile(procedura);
    const QFileInfo info(path);
    if (!info.isFile())
        messaggio(QStringLiteral("Il file %1 della procedura %2 del gestionale integrato non esiste.").arg(path).arg(procedura));
    Archivio &cached = m_archivi[procedura];
    if (cached.file == path && cached.modificato == info.lastModified() && cached.dimensione == info.size())
        return cached;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        messaggio(QStringLiteral("Il file %1 non si può leggere: %2").arg(path, SystemErrorText::italiano(file.errorString())));
    const auto errore = [&](int line, const QString &what) {
        messaggio(QStringLiteral("File %1, riga %2: %3").arg(path).arg(line).arg(what));
    };
    int aperta = 0;
    bool invalido = false;
    const QString testoFile = Windows1252::decodeFile(file.readAll(), &invalido);
    if (invalido)
        errore(1, QStringLiteral("il file è segnato come testo UTF-8 ma non è un testo UTF-8 valido: salvarlo di nuovo come CSV "
                                 "in Windows-1252."));
    const QList<CsvText::Record> records = CsvText::parse(testoFile, &aperta);
    if (aperta)
        messaggio(QStringLiteral("Il file %1 non è completo: un valore tra virgolette aperto alla riga %2 non è chiuso.").arg(path).arg(aperta));
    Archivio letto;
    letto.file = path;
    letto.modificato = info.lastModified();
    letto.dimensione = info.size();
    if (records.isEmpty())
        errore(1, QStringLiteral("manca l'intestazione delle colonne."));
    const QStringList header = records.first().fields;
    if (header.size() < 2 || header.at(0).trimmed().compare(kCodice, Qt::CaseInsensitive) != 0
        || header.at(1).trimmed().compare(kTipo, Qt::CaseInsensitive) != 0)
        errore(records.first().line, QStringLiteral("l'intestazione deve cominciare con codiceomnigest;TipoSoggetto."));
    const Colonna codice = colonneSoggetto().at(posizione(colonneSoggetto(), kCodice));
    for (int i = 2; i < header.size(); ++i) {
        const QString name = header.at(i).trimmed();
        const Colonna *found = nullptr;
        for (const Colonna &colonna : colonneSoggetto())
            if (colonna.nome.compare(name, Qt::CaseInsensitive) == 0)
                found = &colonna;
        if (!found || kNonDati.contains(name, Qt::CaseInsensitive))
            errore(records.first().line, QStringLiteral("la colonna \"%1\" non è un dato del soggetto.").arg(name));
        for (const Colonna &already : std::as_const(letto.colonne))
            if (already.nome == found->nome)
                errore(records.first().line, QStringLiteral("la colonna %1 è ripetuta.").arg(found->nome));
        letto.colonne.append(*found);
    }
    for (int r = 1; r < records.size(); ++r) {
        const int line = records.at(r).line;
        const QStringList &fields = records.at(r).fields;
        if (fields.size() != header.size())
            errore(line, QStringLiteral("ha %1 valori invece di %2.").arg(fields.size()).arg(header.size()));
        for (int c = 0; c < fields.size(); ++c) {
            const QString nome = c < 2 ? header.at(c).trimmed() : letto.colonne.at(c - 2).nome;
            const bool memo = c >= 2 && letto.colonne.at(c - 2).memo;
            const int massimo = c == 0 ? codice.dimensione : c >= 2 && !letto.colonne.at(c - 2).numero ? letto.colonne.at(c - 2).dimensione : 0;
            const QString motivo = carattereNonAmmesso(fields.at(c), memo);
            if (!motivo.isEmpty())
                errore(line, QStringLiteral("la colonna %1 contiene %2.").arg(nome, motivo));
            const QString valore = c == 0 ? fields.at(c).trimmed() : fields.at(c);
            if (massimo > 0 && valore.size() > massimo)
                errore(line, QStringLiteral("il valore della colonna %1 ha %2 caratteri, oltre i %3 che la colonna ammette.")
                                 .arg(nome).arg(valore.size()).arg(massimo));
        }
        Riga riga{line, 0, fields.at(0).trimmed(), {}};
        if (riga.codice.isEmpty())
            errore(line, QStringLiteral("manca il codice del cliente."));
        const QString tipo = fields.at(1).trimmed();
        if (tipo != QLatin1String("1") && tipo != QLatin1String("2"))
            errore(line, QStringLiteral("il TipoSoggetto \"%1\" non è 1 (persona fisica) né 2 (persona giuridica).").arg(tipo));
        riga.tipo = tipo.toInt();
        riga.valori.reserve(letto.colonne.size());
        for (int c = 0; c < letto.colonne.size(); ++c) {
            const QString value = fields.at(c + 2);
            if (!letto.colonne.at(c).numero) {
                riga.valori << KvValue(value);
                continue;
            }
            bool numero = false;
            const qint64 number = value.trimmed().toLongLong(&numero);
            if (value.trimmed().isEmpty())
                riga.valori << KvValue::null();
            else if (numero)
                riga.valori << KvValue(number);
            else
                errore(line, QStringLiteral("il valore \"%1\" della colonna %2 non è un numero.").arg(value, letto.colonne.at(c).nome));
        }
        // A natural person's display name, when the software leaves it out, is made as the client form makes it.
        if (riga.tipo == 1) {
            const int nome = posizione(letto.colonne, QStringLiteral("Denominazione"));
            const int cognome = posizione(letto.colonne, QStringLiteral("Cognome")), proprio = posizione(letto.colonne, QStringLiteral("Nome"));
            if (nome >= 0 && cognome >= 0 && proprio >= 0 && riga.valori.at(nome).toString().trimmed().isEmpty())
                riga.valori[nome] = KvValue(riga.valori.at(cognome).toString() + QLatin1Char(' ') + riga.valori.at(proprio).toString());
        }
        const QString chiave = riga.codice.toUpper();
        if (letto.perCodice.contains(chiave))
            errore(line, QStringLiteral("il codice %1 è già alla riga %2.").arg(riga.codice).arg(letto.righe.at(letto.perCodice.value(chiave)).linea));
        letto.perCodice.insert(chiave, static_cast<int>(letto.righe.size()));
        letto.righe.append(riga);
    }
    cached = std::move(letto);
    return cached;
}

const OmnigestLink::Riga *OmnigestLink::rigaDi(Recordset &cliente, const Archivio **found)
{
    const QString codice = testo(cliente, kCodice).trimmed();
    if (codice.isEmpty())
        messaggio(QStringLiteral("Il soggetto %1 non proviene dal gestionale integrato.").arg(testo(cliente, QStringLiteral("Denominazione"))));
    const Archivio &letto = archivio(fileDellaProcedura(cliente));
    *found = &letto;
    const auto position = letto.perCodice.constFind(codice.toUpper());
    return position == letto.perCodice.constEnd() ? nullptr : &letto.righe.at(position.value());
}

std::shared_ptr<IOmnigestLink::Differences> OmnigestLink::differenze(const Archivio &archivio, const Riga &riga, Recordset &cliente)
{
    auto found = std::make_shared<Differences>();
    for (int c = 0; c < archivio.colonne.size(); ++c) {
        const Colonna &colonna = archivio.colonne.at(c);
        if (!uguale(cliente.value(colonna.nome), riga.valori.at(c), colonna.numero))
            found->append({colonna.nome, riga.valori.at(c)});
    }
    return found->isEmpty() ? nullptr : found;
}

int OmnigestLink::registraStato(Recordset &cliente, bool diverso)
{
    const int id = static_cast<int>(cliente.value(QStringLiteral("IDSoggetto")).toLongLong());
    const KvValue attuale = cliente.value(QStringLiteral("StatoSoggetto"));
    // The bin is the operator's: no comparison takes a client out of it.
    if (!vuoto(attuale) && attuale.toLongLong() == 5)
        return 5;
    int stato = 1;
    if (!diverso) {
        const KvValue link = cliente.value(QStringLiteral("idSoggettoRegarch"));
        // The row just read serves the completeness check too: one read of the client per check.
        if (!ModuloMain::fnAnomalieSoggetto(cliente).isEmpty())
            stato = 3;
        else
            stato = !vuoto(link) && link.toLongLong() > 0 ? 4 : 2;
    }
    if (vuoto(attuale) || attuale.toLongLong() != stato)
        BoundStatement::execute(databases().mainConnection(),
                                QStringLiteral("UPDATE %1 SET StatoSoggetto = ? WHERE IDSoggetto = ?").arg(soggetto()), {stato, id});
    return stato;
}

int OmnigestLink::clienteNoto(const Archivio &archivio, const Riga &riga)
{
    DatabaseConnection &main = databases().mainConnection();
    auto known = BoundStatement::open(main, QStringLiteral("SELECT IDSoggetto FROM %1 WHERE codiceomnigest = ? ORDER BY IDSoggetto LIMIT 1").arg(soggetto()),
                                      {riga.codice});
    if (!known->eof())
        return static_cast<int>(known->value(QStringLiteral("IDSoggetto")).toLongLong());

    // A client entered by hand before the import: same kind and tax code, no code yet.
    const QString codiceFiscale = valore(archivio, riga, QStringLiteral("CodiceFiscale")).toString().trimmed();
    if (!codiceFiscale.isEmpty()) {
        auto same = BoundStatement::open(main,
                                         QStringLiteral("SELECT IDSoggetto FROM %1 WHERE CodiceFiscale = ? AND +TipoSoggetto = ? AND "
                                                        "(codiceomnigest IS NULL OR trim(codiceomnigest) = '') "
                                                        "ORDER BY StatoSoggetto = 5, IDSoggetto LIMIT 1")
                                             .arg(soggetto()),
                                         {codiceFiscale, riga.tipo});
        if (!same->eof()) {
            const int id = static_cast<int>(same->value(QStringLiteral("IDSoggetto")).toLongLong());
            BoundStatement::execute(main, QStringLiteral("UPDATE %1 SET codiceomnigest = ?, Provenienza = ? WHERE IDSoggetto = ?").arg(soggetto()),
                                    {riga.codice, m_procedura, id});
            return id;
        }
    }
    return 0;
}

KvValue OmnigestLink::valore(const Archivio &archivio, const Riga &riga, const QString &nome)
{
    const int at = posizione(archivio.colonne, nome);
    return at < 0 ? KvValue::null() : riga.valori.at(at);
}

QStringList OmnigestLink::rifiutiRiga(const Archivio &archivio, const Riga &riga, QHash<QString, int> &codiciFiscali, QStringList &avvisi)
{
    QStringList rifiuti;
    const auto dove = [&](const QString &colonna, const KvValue &value) {
        return QStringLiteral("File %1, riga %2, colonna %3, valore «%4»: ").arg(archivio.file).arg(riga.linea).arg(colonna, value.toString());
    };
    const auto rifiuta = [&](const QString &colonna, const QString &perche) {
        rifiuti << dove(colonna, valore(archivio, riga, colonna)) + perche;
    };
    // The dates of facts already happened, as the card takes them: existing, not after today.
    static const struct
    {
        const char *colonna;
        const char *campo;
    } date[] = {{"DataNascita", "Data di nascita"},
                {"DataIdentificazione", "Data identificazione"},
                {"DataRilascio", "Data di rilascio"},
                {"DataCostituzione", "Data costituzione"}};
    for (const auto &d : date) {
        const QString colonna = QString::fromLatin1(d.colonna);
        const QString testo = valore(archivio, riga, colonna).toString().trimmed();
        if (testo.isEmpty())
            continue;
        const QDate data = QDate::fromString(testo, QStringLiteral("yyyyMMdd"));
        if (testo.size() != 8 || !data.isValid()) {
            rifiuta(colonna, QStringLiteral("non è una data esistente, scritta aaaammgg."));
            continue;
        }
        if (const QString rifiuto = ModuloMain::fnErroreData(data.toString(QStringLiteral("dd/MM/yyyy")), QString::fromUtf8(d.campo), false);
            !rifiuto.isEmpty())
            rifiuta(colonna, rifiuto);
    }
    const QString codiceFiscale = valore(archivio, riga, QStringLiteral("CodiceFiscale")).toString().trimmed();
    if (riga.tipo == 1) {
        if (codiceFiscale.isEmpty())
            rifiuta(QStringLiteral("CodiceFiscale"), QStringLiteral("manca il codice fiscale, che la scheda di una persona fisica richiede."));
        const KvValue sesso = valore(archivio, riga, QStringLiteral("Sesso"));
        if (!vuoto(sesso) && sesso.toLongLong() != 0 && sesso.toLongLong() != 1 && sesso.toLongLong() != 2)
            rifiuta(QStringLiteral("Sesso"), QStringLiteral("il sesso è 1 (maschile) o 2 (femminile)."));
        // A wrong check character is the operator's to judge, as on the card.
        if (!codiceFiscale.isEmpty()) {
            const qint16 atteso = ModuloCommon::fnVerificaCodiceFiscale(codiceFiscale.toUpper());
            if (atteso != 0)
                avvisi << dove(QStringLiteral("CodiceFiscale"), codiceFiscale)
                              + (codiceFiscale.size() == 16 ? QStringLiteral("il carattere di controllo dovrebbe essere «%1».").arg(QChar(atteso))
                                                            : QStringLiteral("un codice fiscale ha 16 caratteri."));
        }
    }
    // One tax code is one client, whatever its kind or state, as on the card.
    if (!codiceFiscale.isEmpty()) {
        const auto stessa = codiciFiscali.constFind(codiceFiscale.toUpper());
        if (stessa != codiciFiscali.constEnd()) {
            rifiuta(QStringLiteral("CodiceFiscale"), QStringLiteral("lo stesso codice fiscale è già alla riga %1 del file.").arg(stessa.value()));
        } else {
            auto altro = BoundStatement::open(databases().mainConnection(),
                                              QStringLiteral("SELECT Denominazione FROM %1 WHERE CodiceFiscale = ? LIMIT 1").arg(soggetto()),
                                              {codiceFiscale});
            if (!altro->eof())
                rifiuta(QStringLiteral("CodiceFiscale"), QStringLiteral("in anagrafica c'è già il soggetto %1 con lo stesso codice fiscale.")
                                                             .arg(altro->value(QStringLiteral("Denominazione")).toString().trimmed()));
        }
    }
    if (rifiuti.isEmpty() && !codiceFiscale.isEmpty())
        codiciFiscali.insert(codiceFiscale.toUpper(), riga.linea);
    return rifiuti;
}

int OmnigestLink::inserisci(const Archivio &archivio, const Riga &riga)
{
    DatabaseConnection &main = databases().mainConnection();
    QStringList columns{kCodice, QStringLiteral("Provenienza"), kTipo, QStringLiteral("idSoggettoRegarch")};
    QList<KvValue> values{riga.codice, m_procedura, riga.tipo, 0};
    for (int c = 0; c < archivio.colonne.size(); ++c) {
        columns << archivio.colonne.at(c).nome;
        values << riga.valori.at(c);
    }
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(soggetto(), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    BoundStatement::execute(main, sql, values);
    auto inserted = main.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"));
    const int id = static_cast<int>(inserted->fields().item(0).value().toLongLong());
    inserted->Close();
    // Not in the archive yet: a link of its own, minus its id.
    BoundStatement::execute(main, QStringLiteral("UPDATE %1 SET idSoggettoRegarch = -IDSoggetto WHERE IDSoggetto = ?").arg(soggetto()), {id});
    return id;
}

void OmnigestLink::Importa()
{
    if (m_procedura < 1 || m_procedura > 7)
        messaggio(QStringLiteral("Scegliere la procedura del gestionale integrato da importare (da 1 a 7)."));
    const Archivio &letto = archivio(m_procedura);
    TransactionManager &transactions = databases().mainTransactions();
    transactions.BeginTrans();
    QStringList avvisi;
    try {
        Avanzamento avanzamento(QStringLiteral("Importazione dei clienti del gestionale in corso..."), static_cast<int>(letto.righe.size()));
        int fatti = 0;
        // The new clients must pass what the card asks: one refused row refuses the file,
        // every refused row named.
        QStringList rifiuti;
        QHash<QString, int> codiciFiscali;
        for (const Riga &riga : letto.righe) {
            int id = clienteNoto(letto, riga);
            if (id == 0) {
                const QStringList rifiuto = rifiutiRiga(letto, riga, codiciFiscali, avvisi);
                rifiuti += rifiuto;
                if (!rifiuto.isEmpty()) {
                    avanzamento.setValore(++fatti);
                    continue;
                }
                id = inserisci(letto, riga);
            }
            auto cliente = leggiCliente(id);
            // A client of another procedure is compared with its own file.
            if (fileDellaProcedura(*cliente) == m_procedura)
                registraStato(*cliente, differenze(letto, riga, *cliente) != nullptr);
            else
                Sincronizza(id);
            avanzamento.setValore(++fatti);
        }
        if (!rifiuti.isEmpty())
            messaggio(QStringLiteral("Il file %1 non è stato importato: nessun cliente è stato registrato. Correggere nel gestionale "
                                     "integrato i dati indicati e importare di nuovo.\r\n")
                          .arg(letto.file)
                      + rifiuti.join(QStringLiteral("\r\n")));
        transactions.CommitTrans();
    } catch (...) {
        if (transactions.inTransaction())
            transactions.RollbackTrans();
        throw;
    }
    if (!avvisi.isEmpty())
        Interaction::instance().msgBox(QStringLiteral("Importazione completata. Il codice fiscale di questi clienti potrebbe essere "
                                                      "errato: verificarlo nella scheda del cliente.\r\n")
                                           + avvisi.join(QStringLiteral("\r\n")),
                                       Interaction::Exclamation);
}

void OmnigestLink::ImpostaProcedura(int procedura)
{
    m_procedura = procedura;
}

void OmnigestLink::VerificaStato(int idSoggetto)
{
    Sincronizza(idSoggetto);
}

std::shared_ptr<IOmnigestLink::Differences> OmnigestLink::Sincronizza(int idSoggetto)
{
    auto cliente = leggiCliente(idSoggetto);
    const Archivio *letto = nullptr;
    const Riga *riga = rigaDi(*cliente, &letto);
    // A code the software no longer lists has nothing to compare.
    std::shared_ptr<Differences> found = riga ? differenze(*letto, *riga, *cliente) : nullptr;
    registraStato(*cliente, found != nullptr);
    return found;
}

QString OmnigestLink::DescrizioneConsolidamento(int idSoggetto)
{
    auto cliente = leggiCliente(idSoggetto);
    return (QStringLiteral("Cliente ") + testo(*cliente, kCodice).trimmed() + QStringLiteral(" del gestionale integrato")).left(50);
}

void OmnigestLink::Consolida(const QString &data, const QString &descrizione, int idSoggetto)
{
    const QString giorno = CommonApplication::instance().utility().DateToStorage(data);
    if (giorno.isEmpty() || !QDate::fromString(giorno, QStringLiteral("yyyyMMdd")).isValid())
        messaggio(QStringLiteral("La data di consolidamento \"%1\" non è una data valida.").arg(data));
    if (descrizione.trimmed().isEmpty())
        messaggio(QStringLiteral("Manca la descrizione del consolidamento."));
    if (const QString rifiuto = Windows1252::refusal(
            descrizione, QStringLiteral("La descrizione contiene caratteri che il file delle ricevute non può conservare"));
        !rifiuto.isEmpty())
        messaggio(rifiuto);
    // The exchange folder must be there before anything is consolidated.
    cartella();
    if (!tabellaRicevute())
        messaggio(QStringLiteral("Il database dello studio non ha ancora la struttura di questa versione del programma (manca la "
                                 "tabella %1): eseguire l'aggiornamento dei database prima di consolidare.").arg(TabellaRicevute));
    // The client must match the integrated software's data and be complete; its state is
    // recorded by the comparison.
    const auto verificato = [&] {
        const std::shared_ptr<Differences> diverse = Sincronizza(idSoggetto);
        auto cliente = leggiCliente(idSoggetto);
        const QString nome = testo(*cliente, QStringLiteral("Denominazione"));
        const int stato = static_cast<int>(cliente->value(QStringLiteral("StatoSoggetto")).toLongLong());
        if (diverse || stato == 1)
            messaggio(QStringLiteral("I dati del soggetto %1 sono diversi da quelli del gestionale integrato: "
                                     "aprirlo e salvarlo prima di consolidarlo.")
                          .arg(nome));
        if (stato == 3)
            messaggio(QStringLiteral("I dati del soggetto %1 sono incompleti: completarli prima di consolidarlo.").arg(nome));
        return cliente;
    };
    verificato();

    DatabaseManager &manager = databases();
    try {
        manager.mainTransactions().BeginTrans();
        manager.regarchTransactions().BeginTrans();
        // Asked again under the write lock: another workstation may have changed or
        // deleted the client since.
        const auto cliente = verificato();
        const QString nome = testo(*cliente, QStringLiteral("Denominazione"));
        std::unique_ptr<_RegarchManager_C> archivio = Regarch::createManager();
        archivio->ModificaSoggetto(idSoggetto, giorno);
        if (archivio->lastCallFailed())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        BoundStatement::execute(manager.mainConnection(), QStringLiteral("UPDATE %1 SET StatoSoggetto = 4 WHERE IDSoggetto = ?").arg(soggetto()),
                                {idSoggetto});
        auto link = BoundStatement::open(manager.mainConnection(),
                                         QStringLiteral("SELECT idSoggettoRegarch FROM %1 WHERE IDSoggetto = ?").arg(soggetto()), {idSoggetto});
        const qint64 idArchivio = link->eof() ? 0 : link->value(QStringLiteral("idSoggettoRegarch")).toLongLong();
        if (idArchivio <= 0)
            messaggio(QStringLiteral("L'archivio non ha registrato il soggetto %1.").arg(nome));
        // The receipt is marked pending with the consolidation and written once that is
        // committed: the file never names a consolidation that was not, and a receipt a
        // kill kept from the file is written by the next start.
        const QString riga = QStringList{CsvText::field(testo(*cliente, kCodice).trimmed()), giorno, CsvText::field(descrizione),
                                         QString::number(idArchivio)}.join(QLatin1Char(';'));
        BoundStatement::execute(manager.mainConnection(),
                                QStringLiteral("INSERT INTO %1 (Riga) VALUES (?)").arg(manager.TableName(TabellaRicevute)), {riga});
        manager.mainTransactions().CommitTrans();
        manager.regarchTransactions().CommitTrans();
    } catch (...) {
        if (manager.mainTransactions().inTransaction())
            manager.mainTransactions().RollbackTrans();
        if (manager.regarchTransactions().inTransaction())
            manager.regarchTransactions().RollbackTrans();
        throw;
    }
    // The consolidation stands: a receipt the file does not take now waits for the next start.
    try {
        ScriviRicevutePendenti();
    } catch (const KvError &error) {
        Interaction::instance().msgBox(QStringLiteral("Il soggetto è stato consolidato, ma la ricevuta per il gestionale integrato "
                                                      "non è stata scritta: %1").arg(error.description()),
                                       Interaction::Exclamation);
    }
}

void OmnigestLink::ScriviRicevutePendenti()
{
    DatabaseManager &manager = databases();
    const QString tabella = manager.TableName(TabellaRicevute);
    // A firm whose structure is not aligned yet has consolidated nothing since.
    if (!tabellaRicevute()
        || BoundStatement::open(manager.mainConnection(), QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tabella), {})->eof())
        return;
    const QString ricevute = cartella() + FileConsolidati;
    // One workstation at a time appends, so that the header comes once and no line twice.
    QLockFile blocco(ricevute + QStringLiteral(".lock"));
    blocco.setStaleLockTime(10000);
    if (!blocco.tryLock(15000))
        messaggio(QStringLiteral("Il file %1 è in uso da un'altra postazione: le ricevute dei consolidamenti saranno "
                                 "scritte al prossimo avvio.").arg(ricevute));
    auto pendenti = BoundStatement::open(manager.mainConnection(),
                                         QStringLiteral("SELECT IDRicevuta, Riga FROM %1 ORDER BY IDRicevuta").arg(tabella), {});
    QList<qint64> scritte;
    QStringList righe;
    for (; !pendenti->eof(); pendenti->MoveNext()) {
        scritte << pendenti->value(QStringLiteral("IDRicevuta")).toLongLong();
        righe << pendenti->value(QStringLiteral("Riga")).toString();
    }
    pendenti.reset();
    if (scritte.isEmpty())
        return;
    QFile file(ricevute);
    const bool nuovo = !file.exists();
    QStringList presenti;
    if (!nuovo && file.open(QIODevice::ReadOnly)) {
        // A kill after the line and before its mark was cleared: the line is there already.
        for (const QString &line : Windows1252::decode(file.readAll()).split(QStringLiteral("\r\n")))
            presenti << line;
        file.close();
    }
    QString testo = nuovo ? QStringLiteral("codiceomnigest;Data;Descrizione;idSoggettoRegarch\r\n") : QString();
    for (const QString &riga : std::as_const(righe))
        if (!presenti.contains(riga))
            testo += riga + QStringLiteral("\r\n");
    const QByteArray bytes = Windows1252::encode(testo);
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        messaggio(QStringLiteral("Il file %1 non si può scrivere: %2. Le ricevute dei consolidamenti saranno scritte al "
                                 "prossimo avvio.").arg(ricevute, SystemErrorText::italiano(file.errorString())));
    file.close();
    manager.mainTransactions().BeginTrans();
    try {
        for (const qint64 id : std::as_const(scritte))
            BoundStatement::execute(manager.mainConnection(), QStringLiteral("DELETE FROM %1 WHERE IDRicevuta = ?").arg(tabella), {id});
        manager.mainTransactions().CommitTrans();
    } catch (...) {
        manager.mainTransactions().RollbackTrans();
        throw;
    }
}

bool OmnigestLink::DatiCompleti(int idSoggetto)
{
    return ModuloMain::fnAnomalieSoggetto(idSoggetto).isEmpty();
}
