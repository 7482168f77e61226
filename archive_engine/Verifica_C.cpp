/*
 * Checks subject and registration rows that the archive already holds, and puts the outcome to the
 * operator. A check loads one row into m_riga through leggiRiga, tests its columns through campo,
 * and files what it finds with the shared error reporter instead of returning it. m_riga holds a
 * single row, so each load replaces the last, while side lookups go through query and leave it
 * alone. The reporter may hold older entries, so erroriDopo and vediWarning take the entry count
 * noted before the checks and look only past it. Common::operationKind decides which tests a
 * cancellation skips.
 */
#include "archive_engine/Verifica_C.h"
#include "archive_engine/Common.h"
#include "archive_engine/Regarch.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseConnection.h"
#include "platform/common/LocaleNumber.h"
#include "platform/data/Command.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// The context must have its reporter set before a check runs, since it is dereferenced here. The
// list is shared and may already hold entries, so the checks work from a noted count and do not
// assume it starts empty.
ErrorReporter &reporter()
{
    return *Common::context().errors;
}

// The number lets appendLine find the entries of one check again. The kind decides what
// vediWarning does with them: failures are shown and refuse the operation, warnings are put to the
// operator as a question. Without a kind the entry is a failure.
void add(int number, const QString &text, int kind = ErrorEntry::Failure, const QString &source = Common::LibraryName)
{
    reporter().Add(number, text, source, kind, QString());
}

// A missing value is neither blank nor filled.
bool blank(const KvValue &value)
{
    // A mandatory-field test built on this lets a null through: "" and "   " are reported, null is
    // not. Negating it does not give filled(), because null fails both.
    return value.hasValue() && value.toString().trimmed().isEmpty();
}

bool filled(const KvValue &value)
{
    return value.hasValue() && !value.toString().trimmed().isEmpty();
}

// Only exactly one space is turned down among present values: "" and two spaces give true, null
// gives false. verificaSoggetto applies it to idSesso to decide whether the tests on birth data
// and tax code apply.
bool notOneBlank(const KvValue &value)
{
    return value.hasValue() && value.toString() != QLatin1String(" ");
}

bool isText(const KvValue &value, const QString &text)
{
    return value.hasValue() && value.toString() == text;
}

// Not the negation of isText(): null gives false in both, so a column that must hold fixed content
// passes when it is null.
bool differs(const KvValue &value, const QString &text)
{
    return value.hasValue() && value.toString() != text;
}

// A missing value read as a number ends the check.
double number(const KvValue &value)
{
    // The throw leaves the whole check through its catch block. Tests further down and the closing
    // appendLine are then skipped, while entries added before it stay in the reporter.
    if (!value.hasValue())
        throw KvError(94, QStringLiteral("Uso non valido di Null"));
    return Common::Val(value.toString());
}

// The counterpart of number() for a column that must be present as text; a null ends the check in
// the same way.
QString text(const KvValue &value)
{
    if (!value.hasValue())
        throw KvError(94, QStringLiteral("Uso non valido di Null"));
    return value.toString();
}

// Expects the displayed form, day/month/year, so stored values must go through display() first.
// One-digit days and months are accepted, but the year needs four digits.
bool isDate(const QString &shown)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = form.match(shown.trimmed());
    // The pattern alone would let 31/02/2024 through; building the QDate refuses it. The captures
    // are read backwards because QDate takes year, month, day.
    return match.hasMatch() && QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt()).isValid();
}

QString display(const QString &stored)
{
    return Common::context().utility->DateToDisplay(stored);
}

// The operator's name of an archive column the value check may name.
QString etichetta(const QString &colonna)
{
    // Built once and matched on the exact column name, case included. A column whose own name
    // already reads well needs no entry.
    static const QHash<QString, QString> nomi{
        {QStringLiteral("CodiceFiscale"), QStringLiteral("Codice fiscale")},
        {QStringLiteral("AttivitaLavorativa"), QStringLiteral("Attività lavorativa")},
        {QStringLiteral("AutoritaRilascioDocumento"), QStringLiteral("Autorità di rilascio del documento")},
        {QStringLiteral("Cap"), QStringLiteral("CAP di residenza")},
        {QStringLiteral("Comune"), QStringLiteral("Comune di residenza")},
        {QStringLiteral("ComuneNascita"), QStringLiteral("Comune di nascita")},
        {QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo di residenza")},
        {QStringLiteral("NumeroDocumento"), QStringLiteral("Numero documento")},
        {QStringLiteral("PaeseEstero"), QStringLiteral("Paese estero")},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia di residenza")},
        {QStringLiteral("idProgressivo"), QStringLiteral("Numero registrazione")},
        {QStringLiteral("Data"), QStringLiteral("Data registrazione")},
        {QStringLiteral("DataFinePrestazione"), QStringLiteral("Data fine prestazione")},
        {QStringLiteral("DataRettifica"), QStringLiteral("Data rettifica")},
        {QStringLiteral("DataNascita"), QStringLiteral("Data di nascita")},
        {QStringLiteral("DataIdentificazione"), QStringLiteral("Data identificazione")},
        {QStringLiteral("DataDocumento"), QStringLiteral("Data documento")},
        {QStringLiteral("Divisa"), QStringLiteral("Divisa")},
        {QStringLiteral("idCliente"), QStringLiteral("Cliente")},
        {QStringLiteral("idSoggetto"), QStringLiteral("Soggetto")},
        {QStringLiteral("idCodice"), QStringLiteral("Codice")},
        {QStringLiteral("idSesso"), QStringLiteral("Sesso")},
        {QStringLiteral("idDocumento"), QStringLiteral("Tipo documento")},
        {QStringLiteral("idIdentificazione"), QStringLiteral("Tipo identificazione")},
        {QStringLiteral("CodiceLegame"), QStringLiteral("Legame")},
        {QStringLiteral("SiglaSoggetto"), QStringLiteral("Sigla")},
        {QStringLiteral("PartitaIva"), QStringLiteral("Partita IVA")},
        {QStringLiteral("NaturaGiuridica"), QStringLiteral("Natura giuridica")},
        {QStringLiteral("slIndirizzoDomicilio"), QStringLiteral("Indirizzo della sede legale")},
        {QStringLiteral("slCAP"), QStringLiteral("CAP della sede legale")},
        {QStringLiteral("slComune"), QStringLiteral("Comune della sede legale")},
        {QStringLiteral("slPaeseEstero"), QStringLiteral("Paese estero della sede legale")},
        {QStringLiteral("slProvincia"), QStringLiteral("Provincia della sede legale")},
        {QStringLiteral("rlCognome"), QStringLiteral("Cognome del rappresentante legale")},
        {QStringLiteral("rlNome"), QStringLiteral("Nome del rappresentante legale")},
        {QStringLiteral("rlComuneNascita"), QStringLiteral("Comune di nascita del rappresentante legale")},
        {QStringLiteral("rlIndirizzo"), QStringLiteral("Indirizzo del rappresentante legale")},
        {QStringLiteral("rlComune"), QStringLiteral("Comune del rappresentante legale")},
        {QStringLiteral("rlProvincia"), QStringLiteral("Provincia del rappresentante legale")},
        {QStringLiteral("rlCodiceFiscale"), QStringLiteral("Codice fiscale del rappresentante legale")},
        {QStringLiteral("rlPaeseEsteroNascita"), QStringLiteral("Paese estero di nascita del rappresentante legale")},
        {QStringLiteral("rlPaeseEstero"), QStringLiteral("Paese estero del rappresentante legale")},
    };
    // A column not in the table is shown under its own name: "Cap" becomes "CAP di residenza",
    // while "Descrizione" comes back unchanged.
    return nomi.value(colonna, colonna);
}

// A date the operator gave, refused when it lies after today or, for a date of the
// register's own (a rectification or cancellation), before the archive's first year;
// "" when it passes. A blank date has its own tests, and so has a registration's or a
// rectification's date that does not exist; a subject's date has none, and with esistente
// one that does not exist is refused here.
QString dataImpossibile(const KvValue &value, const QString &nome, bool registro = false, bool esistente = false)
{
    // Null and blank both stop here, so the tests below work on a value that has some text.
    if (!filled(value))
        return QString();
    const QString stored = value.toString().trimmed();
    const QDate date = Common::dataArchivio(stored);
    // Without esistente the caller has a format test of its own, and a second entry for the same
    // date would only repeat it. With esistente this is the one place where the date is refused.
    if (!date.isValid())
        return esistente ? QStringLiteral("La %1 %2 non esiste!").arg(nome, display(stored)) : QString();
    // Strictly after today: a date equal to today passes.
    if (date > QDate::currentDate())
        return QStringLiteral("La %1 %2 è successiva alla data odierna!").arg(nome, display(stored));
    // Only the year is compared, so 1 January of AnnoMinimo passes and 31 December of the year
    // before is refused.
    if (registro && date.year() < Common::AnnoMinimo)
        return QStringLiteral("La %1 %2 è precedente al %3, primo anno dell'archivio!").arg(nome, display(stored)).arg(Common::AnnoMinimo);
    return QString();
}

// The text of an amount that is not a finite number; "" for a number, a blank or no value.
QString nonNumero(const KvValue &value)
{
    if (!value.hasValue())
        return QString();
    // Works on the variant and not on its text, because a value that is already numeric needs no
    // parsing and only has to be finite.
    const QVariant &variant = value.variant();
    bool numero = false;
    double importo = 0;
    if (variant.typeId() == QMetaType::QString) {
        if (variant.toString().trimmed().isEmpty())
            return QString();
        importo = variant.toString().trimmed().toDouble(&numero);
    } else {
        numero = variant.canConvert<double>();
        importo = variant.toDouble();
    }
    return numero && std::isfinite(importo) ? QString() : value.toString();
}

// A registration as the operator names it: number/year, from a row's second and third columns.
QString numeroAnno(Recordset &row)
{
    // Fields are counted from 0, so the queries handed to this must select the number second and
    // the year third, as the first two in dateSuccessive do.
    const QString numero = row.field(1).value().toString().trimmed();
    const int anno = row.field(2).value().toInt();
    // A null or non-numeric year converts to 0 and is left out: number 12 with year 2024 gives
    // "12/2024", with no year just "12".
    return anno == 0 ? numero : QStringLiteral("%1/%2").arg(numero).arg(anno);
}

// The date a row's DataRettifica holds, named for the operation that gave it.
QString nomeDataRettifica()
{
    // Rectifications and cancellations write the same column, so only the running operation tells
    // which name the operator will recognise.
    return Common::operationKind == Common::Cancelling ? QStringLiteral("data di eliminazione") : QStringLiteral("data di rettifica");
}

// Appends a line to the entries of one number added since position first.
void appendLine(int first, int number, const QString &line)
{
    // Positions in the reporter start at 1, so with a count of 3 noted beforehand the first new
    // entry is number 4. Entries filed under a different number, such as the one given to date
    // warnings, are not touched.
    for (int i = first + 1; i <= reporter().count(); ++i)
        if (reporter().item(i).number == number)
            reporter().item(i).description += QStringLiteral("\r\n") + line;
}

} // namespace

// Runs one statement on the archive connection and returns its rows, never null. The values are
// bound in list order to the question marks, so their order must follow the statement's.
std::shared_ptr<Recordset> Verifica_C::query(const QString &sqlTemplate, const QList<KvValue> &values)
{
    Command command;
    command.setActiveConnection(Common::context().regarchConnection->adoConnection());
    // The table names in the templates are written as markers such as :otpregarchSoggetti, so the
    // text has to pass through preProcessSql before it can run.
    command.setCommandText(Common::preProcessSql(sqlTemplate));
    for (const KvValue &value : values)
        command.parameters().Append(Command::CreateParameter(QString(), 200, value));
    auto rows = command.Execute();
    // A null result is a statement that failed, which differs from a result with no rows. Throwing
    // keeps a failed lookup from being read as "nothing found", which several tests take as a
    // pass.
    if (!rows)
        throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("La verifica non ha potuto leggere l'archivio: ") + sqlTemplate);
    return rows;
}

// Makes the row with this id the current one for campo, verificaValori and verificaDataRettifica,
// which all read m_riga. It must come before them; false means there is no such row, and the
// checks then end without an entry.
bool Verifica_C::leggiRiga(const QString &sqlTemplate, const KvValue &id)
{
    m_riga = query(sqlTemplate, {id});
    return !m_riga->eof();
}

// Reads a column of the current row by name, remembering the name's position per set of columns,
// since a check asks for dozens of columns and for some of them repeatedly.
KvValue Verifica_C::campo(const char *column)
{
    // Each name is found once for the columns of each kept statement the checks read.
    struct Indici
    {
        // Holding the shared pointer keeps the columns alive, so their address cannot be reused by
        // another statement and match this entry by mistake.
        std::shared_ptr<const ResultColumns> columns;
        QHash<QLatin1StringView, int> byName;
    };
    // Static, so the positions outlive one object and serve later checks too. The map keys only
    // point at the characters of the name, so column must be a string literal or otherwise last as
    // long as the program.
    static QList<Indici> kept;
    const QLatin1StringView name(column);
    const std::shared_ptr<const ResultColumns> &columns = m_riga->columns();
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Indici &indici) { return indici.columns == columns; });
    if (!columns || found == kept.end()) {
        // With eight sets of columns kept, or none to identify the row by, the value is read by
        // name directly. The result is the same, only the remembered position is missing.
        if (!columns || kept.size() >= 8)
            return m_riga->value(name);
        kept.append({columns, {}});
        // The append may move the list's storage, so the iterator is taken again instead of
        // reusing the old one.
        found = kept.end() - 1;
    }
    auto index = found->byName.constFind(name);
    // A name the row does not have is remembered as -1. It then goes on to value(name) each time,
    // which keeps the handling of an unknown column in one place.
    if (index == found->byName.cend())
        index = found->byName.insert(name, m_riga->fields().contains(name) ? m_riga->field(name).index() : -1);
    return *index < 0 ? m_riga->value(name) : m_riga->field(*index).value();
}

// Warns when the current row's DataRettifica lies before something the archive already records. It
// files the warning under numero, so that the calling check's appendLine also names the subject or
// registration in it.
void Verifica_C::verificaDataRettifica(int numero)
{
    try {
        // A null or blank date has nothing to compare; whether it may be blank is tested by the
        // caller against idStato.
        const KvValue data = m_riga->value(QStringLiteral("DataRettifica"));
        // A malformed date is refused on its own and compared with no other.
        if (!filled(data) || !isDate(display(data.toString())))
            return;
        struct
        {
            const char *sql;
            const char *message;
        } const tests[] = {
            {"SELECT DataRettifica FROM :otpregarchSoggetti WHERE DataRettifica>? ORDER BY DataRettifica DESC LIMIT 1",
             "La data immessa è inferiore alla data dell'ultima variazione inserita in anagrafica. Ultima variazione: "},
            {"SELECT DataRettifica FROM :otpregarchPrestazioni WHERE DataRettifica>? ORDER BY DataRettifica DESC LIMIT 1",
             "La data immessa è inferiore alla data dell'ultima variazione inserita nell'Regarch. Ultima variazione: "},
            {"SELECT Data FROM :otpregarchPrestazioni WHERE Data>? ORDER BY Data DESC LIMIT 1",
             "La data immessa è inferiore alla data dell'ultima prestazione inserita nell'Regarch. Ultima prestazione: "},
        };
        // The order sets the priority, because the first later date found is the only one
        // reported. The comparison is strict, so a rectification on the same day as the latest
        // change gives no warning.
        for (const auto &test : tests) {
            auto later = query(QString::fromUtf8(test.sql), {data});
            if (later->eof())
                continue;
            add(numero, QString::fromUtf8(test.message) + display(later->field(0).value().toString()) + QLatin1Char('!'),
                ErrorEntry::Warning);
            return;
        }
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Verifica_C.verificaDataRettifica"));
    }
}

// Tests the text columns of the current row for length and control characters, whatever table it
// came from. One value can give two entries, one for each test.
void Verifica_C::verificaValori(int numero)
{
    // A cancellation is not held up over texts it did not enter.
    if (Common::operationKind == Common::Cancelling)
        return;
    for (int i = 0; i < m_riga->fields().count(); ++i) {
        const Field &field = m_riga->field(i);
        const bool memo = field.type() == Field::LongVarChar;
        const KvValue value = field.value();
        // Columns that are neither short nor long text are passed over, as are nulls.
        if ((!memo && field.type() != Field::VarChar) || !value.hasValue())
            continue;
        const QString text = value.toString();
        // Length is counted in code points: a character outside the basic plane takes two QChar
        // but counts as one, so ten of them fit a column of 10. Long text, and a column with no
        // defined size, have no limit here.
        if (!memo && field.definedSize() > 0 && text.toUcs4().size() > field.definedSize())
            add(numero, QStringLiteral("Il campo %1 supera la lunghezza massima di %2 caratteri!").arg(etichetta(field.name())).arg(field.definedSize()));
        // Line breaks are legitimate in a long text and are let through there; in a short one they
        // count as control characters, and so does a tab in either.
        const bool controllo = std::any_of(text.cbegin(), text.cend(), [memo](QChar c) {
            return c.category() == QChar::Other_Control && !(memo && (c == QLatin1Char('\r') || c == QLatin1Char('\n')));
        });
        if (controllo)
            add(numero, QStringLiteral("Il campo %1 contiene caratteri di controllo, che l'archivio non ammette!").arg(etichetta(field.name())));
    }
}

// Checks the values of the subject's row in the extension table. A subject without such a row
// passes.
void Verifica_C::verificaEstensione(int idSoggettoRegarch)
{
    try {
        if (!leggiRiga(QStringLiteral("SELECT * FROM :otpsgnSoggetti WHERE idSoggettoRegarch=?"), KvValue(idSoggettoRegarch)))
            return;
        const int first = reporter().count();
        verificaValori(SubjectEntry);
        // The name is needed only to label entries, so a row that gave none costs no second query.
        if (reporter().count() == first)
            return;
        // Goes through query and not leggiRiga because the name sits in the other table. If that
        // row is absent the label is added with an empty name.
        auto soggetto = query(QStringLiteral("SELECT Denominazione FROM :otpregarchSoggetti WHERE idSoggetto=?"), {KvValue(idSoggettoRegarch)});
        appendLine(first, SubjectEntry, QStringLiteral("Soggetto: ") + (soggetto->eof() ? QString() : soggetto->field(0).value().toString()));
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Verifica_C.verificaEstensione"));
    }
}

// Tests one version of a subject, found by idSoggetto. A failed test does not stop the next, so
// the operator sees the refusals together; only a null in a column read by number() cuts the check
// short.
void Verifica_C::verificaSoggetto(int idSoggetto)
{
    try {
        if (!leggiRiga(QStringLiteral("SELECT * FROM :otpregarchSoggetti WHERE idSoggetto=?"), KvValue(idSoggetto)))
            return;
        // Noted before the first test so that the closing appendLine reaches the entries of
        // verificaDataRettifica as well.
        const int first = reporter().count();
        verificaDataRettifica(SubjectEntry);
        const auto v = [this](const char *column) { return campo(column); };
        const auto fail = [](const QString &message) { add(SubjectEntry, message); };
        const KvValue sesso = v("idSesso");
        // True for "1" and "2" but also for an empty text, which is then refused on its own
        // further down; false for one space and for null.
        const bool naturale = notOneBlank(sesso);
        // Switches on the identity document tests, which apply only when idSesso is filled and the
        // identification type is exactly "A".
        const bool diretta = filled(sesso) && isText(v("idIdentificazione"), QStringLiteral("A"));

        if (sesso.hasValue() && !QStringList{QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("2")}.contains(sesso.toString()))
            fail(QStringLiteral("Il campo Sesso non può essere: ") + sesso.toString());
        // The code is rounded first, so -1 is accepted and -2 refused; -1.4 rounds to -1 and
        // passes, -1.6 rounds to -2 and does not.
        if (std::nearbyint(number(v("idCodice"))) <= -2)
            fail(QStringLiteral("Il campo Codice non accetta il valore: ") + v("idCodice").toString());
        if (naturale && blank(v("CodiceFiscale")))
            fail(QStringLiteral("Il campo Codice fiscale non può essere vuoto!"));
        if (blank(v("Denominazione")))
            fail(QStringLiteral("Il campo Denominazione non può essere vuoto!"));
        if (blank(v("AttivitaLavorativa")))
            fail(QStringLiteral("Il campo Attività lavorativa non può essere vuoto!"));
        if (naturale && blank(v("DataNascita")))
            fail(QStringLiteral("Il campo Data di nascita non può essere vuoto!"));
        if (naturale && blank(v("ComuneNascita")))
            fail(QStringLiteral("Il campo Comune di nascita non può essere vuoto!"));
        if (blank(v("Indirizzo")))
            fail(QStringLiteral("Il campo Indirizzo di residenza non può essere vuoto!"));
        if (blank(v("Comune")))
            fail(QStringLiteral("Il campo Comune di residenza non può essere vuoto!"));
        // Upper-casing makes "Italia" and "italia" equal to "ITALIA". Italy must be expressed by
        // leaving the foreign country blank.
        if (v("PaeseEstero").hasValue() && v("PaeseEstero").toString().toUpper() == QLatin1String("ITALIA"))
            fail(QStringLiteral("Il campo Paese estero deve essere popolato solo per i non residenti!"));
        // The province is demanded only of residents, that is when the foreign country is present
        // and blank.
        if (blank(v("PaeseEstero")) && blank(v("Provincia")))
            fail(QStringLiteral("Il campo Provincia di residenza non può essere vuoto!"));
        const double stato = number(v("idStato"));
        // Comparing with each value, not with a range, also refuses a fraction such as 1.5.
        if (stato != 0 && stato != 1 && stato != 2 && stato != 3 && stato != 4)
            fail(QStringLiteral("Il campo Stato non accetta il valore: ") + v("idStato").toString());
        // State 0 needs no rectification date; states from 1 up do.
        if (stato > 0 && blank(v("DataRettifica")))
            fail(QStringLiteral("Il campo Data rettifica non può essere vuoto!"));
        if (filled(v("DataRettifica")) && !isDate(display(v("DataRettifica").toString())))
            fail(QStringLiteral("La data di rettifica non è formalmente corretta."));
        // Exactly eleven spaces are expected: an empty text or ten spaces is reported, a null is
        // not.
        if (differs(v("idStudio"), QString(11, QLatin1Char(' '))))
            fail(QStringLiteral("Il campo Codice studio deve contenere solo spazi!"));
        if (differs(v("idProfessionista"), QString(4, QLatin1Char(' '))))
            fail(QStringLiteral("Il campo Codice professionista deve essere vuoto!"));
        if (naturale && blank(v("idIdentificazione")))
            fail(QStringLiteral("Il campo Tipo identificazione non può essere vuoto!"));
        if (blank(v("DataIdentificazione")))
            fail(QStringLiteral("Il campo Data identificazione non può essere vuoto!"));
        static const QStringList documents{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                           QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
        // The match is on the two-character text, so "1" is refused just as a blank is; null is
        // let through.
        if (diretta && v("idDocumento").hasValue() && !documents.contains(v("idDocumento").toString()))
            fail(QStringLiteral("Il campo Tipo documento non può essere vuoto!"));
        if (diretta && blank(v("DataDocumento")))
            fail(QStringLiteral("Il campo Data documento non può essere vuoto!"));
        if (diretta && blank(v("NumeroDocumento")))
            fail(QStringLiteral("Il campo Numero documento non può essere vuoto!"));
        if (diretta && blank(v("AutoritaRilascioDocumento")))
            fail(QStringLiteral("Il campo Autorità di rilascio del documento non può essere vuoto!"));
        // The subject's own dates are facts already happened; a cancellation writes none of them.
        QStringList date{dataImpossibile(v("DataRettifica"), nomeDataRettifica(), true)};
        if (Common::operationKind != Common::Cancelling)
            date << dataImpossibile(v("DataNascita"), QStringLiteral("data di nascita"), false, true)
                 << dataImpossibile(v("DataIdentificazione"), QStringLiteral("data di identificazione"), false, true)
                 << dataImpossibile(v("DataDocumento"), QStringLiteral("data del documento"), false, true);
        // The dates that passed came back as empty strings and are skipped here, so several
        // impossible dates give one entry each.
        for (const QString &rifiuto : date)
            if (!rifiuto.isEmpty())
                fail(rifiuto);
        verificaValori(SubjectEntry);

        // Has to stay last: it labels the SubjectEntry entries that exist at this moment, and one
        // added afterwards would not say which subject it concerns.
        appendLine(first, SubjectEntry, QStringLiteral("Soggetto: ") + v("Denominazione").toString());
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Verifica_C.verificaSoggetto"));
    }
}

// Tests one registration, found by idPrestazione, in the same manner as verificaSoggetto. Field
// refusals are failures; conflicts with the rest of the archive, such as unknown parties or dates
// out of order, are warnings the operator may accept.
void Verifica_C::verificaPrestazione(int idPrestazione)
{
    try {
        if (!leggiRiga(QStringLiteral("SELECT * FROM :otpregarchPrestazioni WHERE idPrestazione=?"), KvValue(idPrestazione)))
            return;
        const int first = reporter().count();
        verificaDataRettifica(ServiceEntry);
        const auto v = [this](const char *column) { return campo(column); };
        const auto fail = [](const QString &message) { add(ServiceEntry, message); };

        const double legame = number(v("CodiceLegame"));
        const double soggetto = number(v("idSoggetto"));
        // A link code of 0 is accepted only when the registration names no subject.
        if (legame == 0 && soggetto != 0)
            fail(QStringLiteral("Il campo Legame non può essere vuoto!"));
        // A null Data is not blank and gives no entry here; the text() call that follows then ends
        // the check.
        if (blank(v("Data")))
            fail(QStringLiteral("Il campo Data registrazione non può essere vuoto!"));
        // A date refused as malformed is compared with no other: the comparison would say false things.
        const bool dataCorretta = isDate(display(text(v("Data"))));
        if (!dataCorretta)
            fail(QStringLiteral("La data di registrazione non è formalmente corretta."));
        // With a malformed registration date an empty string is passed in its place, so the end
        // date is not measured against a date that was itself refused.
        if (Common::operationKind != Common::Cancelling && filled(v("DataFinePrestazione")))
            if (const QString rifiuto = Regarch::rifiutoDataFine(v("DataFinePrestazione").toString(), dataCorretta ? v("Data").toString() : QString());
                !rifiuto.isEmpty())
                fail(rifiuto);
        const double stato = number(v("idStato"));
        if (stato > 0 && blank(v("DataRettifica")))
            fail(QStringLiteral("Il campo Data rettifica non può essere vuoto!"));
        if (filled(v("DataRettifica")) && !isDate(display(v("DataRettifica").toString())))
            fail(QStringLiteral("La data di rettifica non è formalmente corretta."));
        // A cancellation keeps the registration's own date as it was.
        for (const QString &rifiuto :
             {Common::operationKind == Common::Cancelling ? QString() : dataImpossibile(v("Data"), QStringLiteral("data di registrazione")),
              dataImpossibile(v("DataRettifica"), nomeDataRettifica(), true)})
            if (!rifiuto.isEmpty())
                fail(rifiuto);
        if (blank(v("Descrizione")))
            fail(QStringLiteral("Il campo Descrizione non può essere vuoto!"));
        // An amount that is not a number is said to be so, not taken for 0 or for a limit: the
        // working service's as given (the row holds it converted), or the row's own.
        QString nonNumerico;
        // A rectification or new registration may run without a current working row, or with one
        // lacking ImportoEuro; both are tested before the value is read.
        if (Common::operationKind != Common::Cancelling && Common::hasCurrentRow()
            && Common::workingSet->fields().contains(QStringLiteral("ImportoEuro")))
            nonNumerico = nonNumero(Common::workingSet->value(QStringLiteral("ImportoEuro")));
        // The row's own amount is looked at only if the working one raised no objection, so at
        // most one of the two texts is reported.
        if (nonNumerico.isEmpty())
            nonNumerico = nonNumero(v("Importo"));
        const bool numerico = nonNumerico.isEmpty();
        if (!numerico)
            fail(QStringLiteral("Il campo Importo non contiene un numero: «%1»!").arg(nonNumerico.trimmed()));
        // The 0 stands in for an amount that is not a number, and the tests on currency and limit
        // ask for numerico first so as not to judge it. A null Importo passes nonNumero and ends
        // the check here, in number().
        const double importo = numerico ? number(v("Importo")) : 0;
        if (numerico && importo != 0 && blank(v("Divisa")))
            fail(QStringLiteral("Il campo Divisa non può essere vuoto!"));
        // Together with the test before it, this ties the two columns: a non-zero amount needs a
        // currency, and an amount of 0 must not carry one.
        if (numerico && importo == 0 && filled(v("Divisa")))
            fail(QStringLiteral("Il campo Divisa deve essere vuoto quando l'importo è 0: indicare il totale dell'operazione, "
                                "oppure spuntare «Importo non determinabile»."));
        // The one limit of every amount box: beyond it a double no longer keeps the cents.
        if (numerico && !(std::abs(importo) < LocaleNumber::AmountLimit))
            fail(QStringLiteral("Il campo Importo supera le 13 cifre intere che un importo può avere!"));
        if (number(v("idCliente")) == 0)
            fail(QStringLiteral("Il campo Cliente non può essere vuoto!"));
        // No subject is expressed by a blank column, not by a zero: a stored "0" is filled and not
        // above 0, so it is refused.
        if (soggetto <= 0 && filled(v("idSoggetto")))
            fail(QStringLiteral("Se nessun soggetto è stato selezionato il campo Soggetto non accetta valori diversi da vuoto!"));
        const double tipo = number(v("TipoRegistrazione"));
        // The fraction is required of registration type 1 only; types 0 and 2 may leave it at 0.
        if (number(v("idFrazione")) == 0 && tipo == 1)
            fail(QStringLiteral("Il campo Frazione non può essere vuoto!"));
        if (differs(v("idProfessionista"), QString(4, QLatin1Char(' '))))
            fail(QStringLiteral("Il campo Codice professionista deve essere vuoto!"));
        if (blank(v("idProgressivo")))
            fail(QStringLiteral("Il campo Numero registrazione non può essere vuoto!"));
        // States 1, 3 and 4 must point at the registration they rectify. State 2 is not held to
        // this.
        if (number(v("idRettificato")) == 0 && (stato == 1 || stato == 3 || stato == 4))
            fail(QStringLiteral("Il campo Registrazione rettificata non può essere 0!"));
        if (stato < 0 || stato > 4)
            fail(QStringLiteral("Il campo Stato è errato!"));
        if (differs(v("idStudio"), QString(11, QLatin1Char(' '))))
            fail(QStringLiteral("Il campo Codice studio deve essere vuoto!"));
        // Needs no numerico test, as an amount that is not a number was set to 0 above and cannot
        // be negative.
        if (importo < 0)
            fail(QStringLiteral("Il campo Importo non può essere negativo!"));
        if (tipo < 0 || tipo > 2)
            fail(QStringLiteral("Il campo Tipo registrazione è errato!"));
        verificaValori(ServiceEntry);

        // The parties are matched on their working code alone, whatever their state: whether
        // one version is there is all the check reads.
        const QString subjectQuery = QStringLiteral("SELECT 1 FROM :otpregarchSoggetti WHERE idCodice=? LIMIT 1");
        const KvValue cliente = v("idCliente");
        // Only a warning, so a missing client leaves the decision to the operator unless some
        // other test has failed.
        if (query(subjectQuery, {cliente})->eof())
            add(ServiceEntry, QStringLiteral("Il cliente con codice ") + cliente.toString() + QStringLiteral(" non esiste!"),
                ErrorEntry::Warning, QStringLiteral("1"));
        if (soggetto != 0 && query(subjectQuery, {v("idSoggetto")})->eof())
            add(ServiceEntry, QStringLiteral("Il soggetto con codice ") + v("idSoggetto").toString() + QStringLiteral(" non esiste!"),
                ErrorEntry::Warning, QStringLiteral("1"));

        // A single archive is chronological: a date before what the archive already holds
        // would number the registrations out of date order. Each warning names the date, the
        // registration or subject it comes before, and what the operator can do.
        // A consolidation run asked once, before its first registration, against what the
        // archive held before it: its own rows do not count.
        if (Common::operationKind != Common::Cancelling && dataCorretta && !Common::runDatesAsked) {
            // A rectified registration keeps its number: only a new one would take a later number.
            const QString consiglio = Common::operationKind == Common::Changing
                                          ? QStringLiteral(" Se la data è errata rispondere No e correggerla; se è quella giusta "
                                                           "rispondere Sì: la registrazione rettificata mantiene il suo numero.")
                                          : QStringLiteral(" Se la data è errata rispondere No e correggerla; se è quella giusta "
                                                           "rispondere Sì: la registrazione avrà un numero successivo pur avendo una data anteriore.");
            // One warning for each text, so a date can raise up to three. Passing the row's own
            // number and year keeps its other versions and fractions out of the comparison.
            for (const QString &text : dateSuccessive(v("Data"), v("idProgressivo"), v("AnnoProgressivo")))
                add(ErrorNumbers::EngineWarnings, text + consiglio, ErrorEntry::Warning);
        }

        // Codes are compared as text, after making sure that the client is above 0, so two empty
        // codes do not count as the same person.
        if (number(cliente) > 0 && cliente.toString() == v("idSoggetto").toString()) {
            auto name = query(QStringLiteral("SELECT Denominazione FROM :otpregarchSoggetti WHERE idCodice=?"), {cliente});
            add(ErrorNumbers::EngineWarnings,
                QStringLiteral("Il cliente ") + (name->eof() ? QString() : name->field(0).value().toString())
                    + QStringLiteral(" rappresenta se stesso!"),
                ErrorEntry::Warning);
        }

        // A cancellation reads no working service (it left the working tables when it was
        // registered), nor does a rectification's copy hold one: the registration is named
        // by its archive number.
        QString numero;
        // A year of 0 is left out of the label, as in numeroAnno. While registering, the number
        // comes from the working row, and stays empty if that has no such column.
        if (Common::operationKind != Common::Registering)
            numero = v("AnnoProgressivo").toInt() == 0 ? v("idProgressivo").toString()
                                                       : QStringLiteral("%1/%2").arg(v("idProgressivo").toString().trimmed(), v("AnnoProgressivo").toString());
        else if (Common::hasCurrentRow() && Common::workingSet->fields().contains(QStringLiteral("NumeroRegistrazione")))
            numero = Common::value(QStringLiteral("NumeroRegistrazione"));
        appendLine(first, ServiceEntry, QStringLiteral("Prestazione n.: ") + numero);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Verifica_C.verificaPrestazione"));
    }
}

// Returns a sentence for each later date the archive holds: the latest registration, the latest
// rectification and the latest subject change, so from none to three. It adds nothing to the
// reporter; the callers append their own advice and file the texts.
QStringList Verifica_C::dateSuccessive(const KvValue &data, const KvValue &numero, const KvValue &anno)
{
    QStringList testi;
    // The later date of the row read, "" when the date is not before it.
    const auto later = [&data](const std::shared_ptr<Recordset> &latest) {
        // An empty archive, a null date and an equal date all give "". Dates are compared as
        // stored text, which is right only while the stored form sorts in date order. A
        // registration of 10 March against an archive reaching 15 March gives a text, one of 15
        // March does not.
        if (latest->eof() || !data.hasValue())
            return QString();
        const KvValue date = latest->field(0).value();
        return date.hasValue() && data.toString() < date.toString() ? date.toString() : QString();
    };
    const QString mia = display(data.toString());
    // Another registration: another number, or the same number of another year; the
    // registration's own versions and fractions are not what it precedes.
    auto ultima = query(QStringLiteral("SELECT Data, idProgressivo, AnnoProgressivo FROM :otpregarchPrestazioni"
                                       " WHERE (idProgressivo<>? OR AnnoProgressivo IS NOT ?)"
                                       " ORDER BY Data DESC, idPrestazione DESC LIMIT 1"),
                        {numero, anno});
    // ultima is still on its row here, so numeroAnno can read the number and year that go with the
    // date.
    if (const QString dopo = later(ultima); !dopo.isEmpty())
        testi << QStringLiteral("La data di registrazione %1 è precedente al %2, data della registrazione n. %3 già presente nell'archivio.")
                     .arg(mia, display(dopo), numeroAnno(*ultima));
    auto rettificata = query(QStringLiteral("SELECT DataRettifica, idProgressivo, AnnoProgressivo FROM :otpregarchPrestazioni"
                                            " WHERE (idProgressivo<>? OR AnnoProgressivo IS NOT ?)"
                                            " ORDER BY DataRettifica DESC, idPrestazione DESC LIMIT 1"),
                             {numero, anno});
    if (const QString dopo = later(rettificata); !dopo.isEmpty())
        testi << QStringLiteral("La data di registrazione %1 è precedente al %2, data della rettifica della registrazione n. %3 "
                                "già presente nell'archivio.")
                     .arg(mia, display(dopo), numeroAnno(*rettificata));
    // Nothing is excluded in this query: the latest version of any subject counts, including those
    // of the registration's own parties.
    auto variato = query(QStringLiteral("SELECT DataRettifica, Denominazione FROM :otpregarchSoggetti"
                                        " ORDER BY DataRettifica DESC, idSoggetto DESC LIMIT 1"));
    if (const QString dopo = later(variato); !dopo.isEmpty())
        testi << QStringLiteral("La data di registrazione %1 è precedente al %2, data della variazione dei dati del soggetto %3 "
                                "già presente nell'archivio.")
                     .arg(mia, display(dopo), variato->field(1).value().toString().trimmed());
    return testi;
}

// Asks once for a whole run, given the oldest of its dates: true to go on, false to stop. With
// nothing later in the archive it returns true without a question.
bool Verifica_C::confermaDateCiclo(const QString &primaData)
{
    const int primo = reporter().count();
    try {
        // There is no registration to leave out yet, so number and year are null. The test on the
        // number is then never true, and the one on the year lets in the rows that have a year.
        const QStringList testi = dateSuccessive(KvValue(primaData), KvValue::null(), KvValue::null());
        if (testi.isEmpty())
            return true;
        for (const QString &text : testi)
            add(ErrorNumbers::EngineWarnings,
                text
                    + QStringLiteral(" È la data più vecchia delle prestazioni da consolidare. Se le date sono errate rispondere No e "
                                     "correggerle; se sono giuste rispondere Sì: le registrazioni avranno numeri successivi pur avendo "
                                     "date anteriori."),
                ErrorEntry::Warning);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Verifica_C.confermaDateCiclo"));
    }
    // Also reached after an exception, so that what was filed since primo is still judged and
    // shown before the run is answered.
    return vediWarning(primo);
}

// Tells whether an error was added after position primo, leaving the list as it is. With primo 2
// and four entries, the third and fourth are looked at; warnings do not count.
bool Verifica_C::erroriDopo(int primo)
{
    for (int i = primo + 1; i <= reporter().count(); ++i)
        if (reporter().item(i).isError())
            return true;
    return false;
}

// Turns the entries added after primo into a yes or no: errors are shown and give false, warnings
// alone give the operator's answer, no entries give true. The judged entries are then cleared, so
// a second call with the same primo finds nothing and returns true.
bool Verifica_C::vediWarning(int primo)
{
    // Starts as false, so an exception raised before there is an answer counts as a refusal.
    bool answer = false;
    // What an earlier call left is set aside while this call's entries are judged and shown.
    QList<ErrorEntry> &entries = reporter().entries();
    // Keeps the split inside the list: a negative primo judges every entry, one beyond the end
    // judges none and gives true.
    const qsizetype prima = std::clamp<qsizetype>(primo, 0, entries.size());
    const QList<ErrorEntry> precedenti = entries.mid(0, prima);
    // hasErrors and hasWarnings look at the whole list, so an older error left in place would
    // refuse this call as well.
    entries.remove(0, prima);
    try {
        if (reporter().hasErrors()) {
            reporter().ShowErrors();
            answer = false;
        } else if (reporter().hasWarnings()) {
            answer = reporter().Answer() == 1;
        } else {
            answer = true;
        }
        // Empties only what this call judged, as the older entries are held in precedenti at this
        // point.
        reporter().Clear();
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Verifica_C.vediWarning"));
    }
    // Outside the try block so that the older entries return even after an exception. They go in
    // front, which keeps positions noted by outer callers valid: with primo 2 and five entries,
    // the list ends with the first two.
    reporter().entries() = precedenti + reporter().entries();
    return answer;
}
