#include "archive_engine/Common.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseConnection.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SqlDialect.h"
#include "platform/common/TransactionManager.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

const QString Common::LibraryName = QStringLiteral("Regarch");
int Common::operationKind = Common::NoOperation;
int Common::rowRole = Common::PlainRow;
std::shared_ptr<Recordset> Common::workingSet;
int Common::s_failures = 0;
int Common::numberYear = 0;
bool Common::runDatesAsked = false;

namespace {

const QString kUpdateFailed = QStringLiteral("La modifica dell'archivio non è riuscita!");

// A part of a statement being expanded.
struct Piece
{
    enum Kind { Template, Sql, Data, Text };
    QString text;
    Kind kind = Template;
    int placeholder = -1;   // the value of this placeholder of the call
    QString token{};        // the value of this token of the working set
};
using Pieces = QList<Piece>;

QString delimiter()
{
    return Common::context().dialect ? Common::context().dialect->textDelimiter() : QStringLiteral("'");
}

// Plain text replacement, confined to the template text.
Pieces replaceInTemplate(const Pieces &pieces, const QString &needle, const Piece &replacement)
{
    Pieces result;
    for (const Piece &piece : pieces) {
        if (piece.kind != Piece::Template || !piece.text.contains(needle)) {
            result.append(piece);
            continue;
        }
        const QStringList parts = piece.text.split(needle);
        for (int i = 0; i < parts.size(); ++i) {
            if (!parts.at(i).isEmpty())
                result.append({parts.at(i), Piece::Template});
            if (i + 1 < parts.size())
                result.append(replacement);
        }
    }
    return result;
}

QString tableName(const QString &name)
{
    try {
        return Common::context().databases->TableName(name, -1, 0);
    } catch (const KvError &error) {
        // A name the manager does not know is written as it stands.
        if (error.number() == ErrorNumbers::InvalidCall)
            return name;
        throw;
    }
}

// tables receives each name written with the name it stands for.
Pieces expandTables(Pieces pieces, QList<std::pair<QString, QString>> *tables)
{
    static const QString marker = QStringLiteral(":otp");
    for (;;) {
        QString token;
        for (const Piece &piece : pieces) {
            const int start = piece.kind == Piece::Template ? piece.text.indexOf(marker) : -1;
            if (start < 0)
                continue;
            const int blank = piece.text.indexOf(QLatin1Char(' '), start);
            token = piece.text.mid(start, blank < 0 ? -1 : blank - start);
            break;
        }
        if (token.isEmpty())
            return pieces;
        const QString name = token.mid(marker.size()).trimmed();
        const QString table = tableName(name);
        tables->append({name, table});
        pieces = replaceInTemplate(pieces, token, {table, Piece::Sql});
    }
}

bool endsToken(QChar c, const QString &delimiter)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(')') || delimiter.contains(c);
}

// The tokens' values are read now when evaluate is true; otherwise each token but the blanks
// of ":spc" stays a piece that names it, read at every run.
Pieces expandValues(const Pieces &pieces, bool evaluate)
{
    const QString quote = delimiter();
    Pieces result;
    for (const Piece &piece : pieces) {
        if (piece.kind != Piece::Template) {
            result.append(piece);
            continue;
        }
        const QString &text = piece.text;
        int done = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char(':') || (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\\')))
                continue;
            int end = i + 1;
            while (end < text.size() && !endsToken(text.at(end), quote))
                ++end;
            if (i > done)
                result.append({text.mid(done, i - done), Piece::Template});
            const QString name = text.mid(i + 1, end - i - 1);
            // ":spc" is statement text (a literal of blanks), not data.
            if (name.startsWith(QLatin1String("spc")))
                result.append({Common::value(name), Piece::Sql});
            else
                result.append({evaluate ? Common::value(name) : QString(), Piece::Data, -1, name});
            done = end;
            i = end - 1;
        }
        if (done < text.size())
            result.append({text.mid(done), Piece::Template});
    }
    return result;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Where the number written at from ends in ASCII text, -1 when none starts there: a sign, digits
// with a point or a point with digits, an exponent after one of the letters given.
qsizetype numberEnd(const QString &text, qsizetype from, QLatin1StringView exponents)
{
    qsizetype i = from;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype whole = i;
    while (i < text.size() && isAsciiDigit(text.at(i)))
        ++i;
    const bool wholeDigits = i > whole;
    if (i < text.size() && text.at(i) == QLatin1Char('.'))
        ++i;
    const qsizetype fraction = i;
    while (i < text.size() && isAsciiDigit(text.at(i)))
        ++i;
    if (!wholeDigits && (i == fraction || fraction == whole))
        return -1;
    if (i < text.size() && exponents.contains(text.at(i))) {
        qsizetype e = i + 1;
        if (e < text.size() && (text.at(e) == QLatin1Char('-') || text.at(e) == QLatin1Char('+')))
            ++e;
        const qsizetype digits = e;
        while (e < text.size() && isAsciiDigit(text.at(e)))
            ++e;
        if (e > digits)
            i = e;
    }
    return i;
}

bool isAsciiSpace(QChar c)
{
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

bool isNumberText(const QString &text)
{
    // ASCII text, nearly all of it, is read by hand; the expression stays the rule for the rest.
    if (isAscii(text)) {
        qsizetype start = 0;
        while (start < text.size() && isAsciiSpace(text.at(start)))
            ++start;
        qsizetype end = numberEnd(text, start, QLatin1StringView("eE"));
        if (end < 0)
            return false;
        while (end < text.size() && isAsciiSpace(text.at(end)))
            ++end;
        return end == text.size();
    }
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

QString assemble(const Pieces &pieces)
{
    const QString quote = delimiter();
    QString sql;
    bool inLiteral = false;
    for (const Piece &piece : pieces) {
        switch (piece.kind) {
        case Piece::Template:
        case Piece::Sql:
            sql += piece.text;
            inLiteral = (piece.text.count(quote) % 2 == 1) != inLiteral;
            break;
        case Piece::Data:
        case Piece::Text: {
            QString doubled = piece.text;
            doubled.replace(quote, quote + quote);
            // Data outside a literal is a number or becomes a literal: it never turns into SQL.
            if (inLiteral || (piece.kind == Piece::Data && isNumberText(piece.text)))
                sql += doubled;
            else
                sql += quote + doubled + quote;
            break;
        }
        }
    }
    return sql;
}

// A value bound where the text form writes it: a number outside a literal is the number the
// statement would have read (an integer unless it has a point or an exponent or does not fit),
// anything else a text.
KvValue boundValue(const QString &text, Piece::Kind kind, bool inLiteral)
{
    if (inLiteral || kind != Piece::Data || !isNumberText(text))
        return KvValue(text);
    const QString number = text.trimmed();
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool whole = false;
        const qint64 integer = number.toLongLong(&whole);
        if (whole)
            return KvValue(integer);
    }
    return KvValue(number.toDouble());
}

// A template made into its statement text, with the values it takes at each run: the text
// depends on the template alone, never on the values.
struct Compiled
{
    struct Read
    {
        int placeholder;
        QString token;
        Piece::Kind kind;
        bool inLiteral;
    };
    QString sql;
    QList<Read> reads;
    QList<std::pair<QString, QString>> tables;   // each name written, with the name it stood for
};

// As assemble, with a "?" for each value. A value inside a literal of the template splits the
// literal, joined again by "||": 'A:xB' becomes 'A' || ? || 'B', and '@:x@' only ?.
Compiled assembleBound(const Pieces &pieces)
{
    const QString quote = delimiter();
    Compiled compiled;
    QString &sql = compiled.sql;
    bool inLiteral = false;
    qsizetype literalStart = -1;   // where the literal being written opened, in sql
    bool afterValue = false;       // a value inside a literal was the last thing written
    for (const Piece &piece : pieces) {
        if (piece.kind == Piece::Template || piece.kind == Piece::Sql) {
            QString text = piece.text;
            if (afterValue) {
                afterValue = false;
                // The literal ends right after the value, or goes on in a literal of its own.
                if (text.startsWith(quote) && !text.mid(quote.size()).startsWith(quote)) {
                    text.remove(0, quote.size());
                    inLiteral = false;
                } else {
                    sql += QStringLiteral(" || ");
                    literalStart = sql.size();
                    sql += quote;
                }
            }
            const QStringView view(text);
            for (qsizetype i = 0; i < view.size(); ++i) {
                if (!view.mid(i).startsWith(quote))
                    continue;
                if (!inLiteral) {
                    inLiteral = true;
                    literalStart = sql.size() + i;
                } else if (view.mid(i + quote.size()).startsWith(quote)) {
                    i += 2 * quote.size() - 1;   // a doubled delimiter inside the literal
                } else {
                    inLiteral = false;
                }
                i += quote.size() - 1;
            }
            sql += text;
            continue;
        }
        if (!inLiteral) {
            sql += QLatin1Char('?');
        } else if (afterValue) {
            sql += QStringLiteral(" || ?");
        } else if (literalStart == sql.size() - quote.size()) {
            sql.chop(quote.size());
            sql += QLatin1Char('?');
            afterValue = true;
        } else {
            sql += quote + QStringLiteral(" || ?");
            afterValue = true;
        }
        compiled.reads.append({piece.placeholder, piece.token, piece.kind, inLiteral});
    }
    // A literal the template left open stays open.
    if (afterValue)
        sql += QStringLiteral(" || ") + quote;
    return compiled;
}

bool isName(const QString &name)
{
    for (const char *part : {".Nome", ".Cognome", ".Denominazione"})
        if (name.contains(QLatin1String(part)))
            return true;
    if (Common::rowRole != Common::PlainRow)
        return false;
    for (const char *start : {"Nome", "Cognome", "Denominazione"})
        if (name.startsWith(QLatin1String(start)))
            return true;
    return false;
}

const char *const kStates[] = {"TSt_Nuovo", "TSt_VariatoNuovo", "TSt_Eliminato", "TSt_VariatoVecchio",
                               "TSt_VariatoNuovoRagSoc"};

} // namespace

Common::EngineContext &Common::context()
{
    static EngineContext value;
    return value;
}

namespace {

// A template's pieces: placeholders first (in their order), then delimiters, tables and value
// tokens, read now when evaluate is true.
Pieces expand(const QString &sqlTemplate, const Common::Placeholders &placeholders, bool evaluate,
              QList<std::pair<QString, QString>> *tables)
{
    Pieces pieces{{sqlTemplate, Piece::Template}};
    for (int i = 0; i < placeholders.size(); ++i) {
        const Common::Placeholder &placeholder = placeholders.at(i);
        const Piece::Kind kind = placeholder.kind == Common::Placeholder::Token ? Piece::Template
                                 : placeholder.kind == Common::Placeholder::Text ? Piece::Text
                                                                                 : Piece::Data;
        pieces = replaceInTemplate(pieces, placeholder.name, {placeholder.text, kind, kind == Piece::Template ? -1 : i});
    }
    const QString quote = delimiter();
    for (Piece &piece : pieces)
        if (piece.kind == Piece::Template)
            piece.text.replace(QLatin1Char('@'), quote);
    pieces = expandTables(pieces, tables);
    return expandValues(pieces, evaluate);
}

// Whether a template made with one call's placeholders gives another call's statement text: the
// same names and kinds (a token placeholder's text is template text).
bool sameShape(const Common::Placeholders &made, const Common::Placeholders &placeholders)
{
    if (made.size() != placeholders.size())
        return false;
    for (qsizetype i = 0; i < made.size(); ++i) {
        const Common::Placeholder &a = made.at(i);
        const Common::Placeholder &b = placeholders.at(i);
        if (a.name != b.name || a.kind != b.kind || (a.kind == Common::Placeholder::Token && a.text != b.text))
            return false;
    }
    return true;
}

// The templates made into statements so far, while the tables they name stand for the same ones.
// A copy: reading a value may run a statement of its own (":pro") and change the list.
Compiled compiledFor(const QString &sqlTemplate, const Common::Placeholders &placeholders)
{
    struct Made
    {
        Common::Placeholders shape;
        Compiled compiled;
    };
    static QHash<QString, QList<Made>> compiled;
    QList<Made> *forms = nullptr;
    if (const auto found = compiled.find(sqlTemplate); found != compiled.end()) {
        forms = &*found;
        for (qsizetype i = 0; i < forms->size(); ++i) {
            const Made &made = forms->at(i);
            if (!sameShape(made.shape, placeholders))
                continue;
            bool same = true;
            for (const auto &[name, table] : made.compiled.tables)
                same = same && tableName(name) == table;
            if (same)
                return made.compiled;
            forms->removeAt(i);
            break;
        }
    }
    QList<std::pair<QString, QString>> tables;
    Compiled made = assembleBound(expand(sqlTemplate, placeholders, false, &tables));
    made.tables = std::move(tables);
    // Templates with values written into their text by the caller never come back.
    if (!forms && compiled.size() >= 512)
        compiled.clear();
    // The shape keeps the names and kinds; a value's text is no part of it.
    Common::Placeholders shape = placeholders;
    for (Common::Placeholder &placeholder : shape)
        if (placeholder.kind != Common::Placeholder::Token)
            placeholder.text.clear();
    compiled[sqlTemplate].append({std::move(shape), made});
    return made;
}

} // namespace

QString Common::preProcessSql(const QString &sqlTemplate, const Placeholders &placeholders)
{
    try {
        // A template with no values to write gives the text it was made into.
        if (const Compiled compiled = compiledFor(sqlTemplate, placeholders); compiled.reads.isEmpty())
            return compiled.sql;
        QList<std::pair<QString, QString>> tables;
        return assemble(expand(sqlTemplate, placeholders, true, &tables));
    } catch (...) {
        reportCurrent(QStringLiteral(".Common.preProcessSql"));
        return QString();
    }
}

Common::Statement Common::boundSql(const QString &sqlTemplate, const Placeholders &placeholders)
{
    try {
        const Compiled compiled = compiledFor(sqlTemplate, placeholders);
        Statement statement{compiled.sql, {}};
        statement.values.reserve(compiled.reads.size());
        // In the order of the text, as the values written into it were read.
        for (const Compiled::Read &read : compiled.reads) {
            const QString text = read.placeholder >= 0 ? placeholders.at(read.placeholder).text : value(read.token);
            statement.values.append(boundValue(text, read.kind, read.inLiteral));
        }
        return statement;
    } catch (...) {
        reportCurrent(QStringLiteral(".Common.preProcessSql"));
        return {};
    }
}

QString Common::value(const QString &name)
{
    QString copy = name;
    return value(copy);
}

QString Common::value(QString &name)
{
    try {
        if (name.startsWith(QLatin1String("spc"))) {
            const QString quote = delimiter();
            return quote + QString(name.mid(3).toInt(), QLatin1Char(' ')) + quote;
        }
        if (name == QLatin1String("pro"))
            return nextNumber();
        for (int state = 0; state < 5; ++state)
            if (name == QLatin1String(kStates[state]))
                return QString::number(state);

        // Each token's column, found once for the columns of a kept statement and each row
        // role: a registration's rows take the roles in turn.
        struct Resolved
        {
            QString name;   // rewritten for the row role
            int column;     // -1 for none
            bool isName;
        };
        static std::shared_ptr<const ResultColumns> resolvedFor;
        static QHash<QString, Resolved> byRole[3];
        Recordset *set = workingSet.get();
        if (!set || !set->columns() || set->columns() != resolvedFor) {
            for (QHash<QString, Resolved> &role : byRole)
                role.clear();
            resolvedFor = set ? set->columns() : nullptr;
        }
        QHash<QString, Resolved> &resolved = byRole[rowRole == ClientRow ? 1 : rowRole == LinkedRow ? 2 : 0];
        auto found = resolved.constFind(name);
        if (found == resolved.constEnd()) {
            QString rewritten = name;
            if (rowRole == ClientRow)
                rewritten.replace(QLatin1String("CL."), QLatin1String("C."));
            else if (rowRole == LinkedRow)
                rewritten.replace(QLatin1String("CL."), QLatin1String("L."));
            else
                rewritten.replace(QLatin1String("CL."), QString());
            const int column = set && set->fields().contains(rewritten) ? set->field(rewritten).index() : -1;
            found = resolved.insert(name, {rewritten, column, isName(rewritten)});
        }
        const Resolved token = *found;
        name = token.name;
        if (!set || token.column < 0)
            return QLatin1Char(' ') + name;
        Field &field = set->field(token.column);
        const KvValue read = context().dialect->FieldValue(field);
        QString text = read.toString();
        if (text.isEmpty())
            text = QStringLiteral(" ");
        if (field.type() == Field::VarChar && text.trimmed().isEmpty())
            text = QString(field.actualSize(), QLatin1Char(' '));
        text = token.isName ? Common::NomeArchivio(text) : Common::TestoArchivio(text);
        if (field.type() == Field::Double) {
            const double number = read.toDouble();
            text = QString::number(number, 'g', 15);
            if (number >= 0)
                text.prepend(QLatin1Char(' '));
        }
        return text.toUpper();
    } catch (...) {
        reportCurrent(QStringLiteral(".Common.value"));
        return QString();
    }
}

QString Common::nextNumber()
{
    const QString date = value(QStringLiteral("DataRegistrazione"));
    numberYear = 0;
    if (date.trimmed().isEmpty())
        return QStringLiteral(" ");
    const QString year = date.left(4);
    bool isYear = false;
    const int number = year.toInt(&isYear);
    // A mistyped year must neither start nor continue a numbering of the register.
    if (isYear && number > QDate::currentDate().year())
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Non è possibile inserire una registrazione per l'anno %1: è successivo all'anno in corso!").arg(year));
    const Placeholders anno{{QStringLiteral(":Anno"), year}};
    // One statement raises the counter inside the write-locked transaction, so that two
    // workstations never draw the same number.
    if (executeArchive(QStringLiteral("UPDATE :otpregarchProgressivi SET Progressivo=Progressivo+1 WHERE Tabella=1 AND Anno=:Anno"),
                       anno) == 0) {
        if (!isYear || number < AnnoMinimo)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Non è possibile inserire una registrazione per anni precedenti il %1!").arg(AnnoMinimo));
        // The first registration of a year from 2006 to the current one opens its counter.
        if (executeArchive(QStringLiteral("INSERT INTO :otpregarchProgressivi (Tabella, Anno, Serie, idStudioRegarch, Progressivo)"
                                          " VALUES (1, :Anno, @@, 0, 1)"),
                           anno) == 0)
            throw KvError(ErrorNumbers::UserMessage, kUpdateFailed);
    }
    auto counter = openArchive(QStringLiteral("SELECT Serie, Progressivo FROM :otpregarchProgressivi WHERE Tabella=1 AND Anno=:Anno"),
                               anno);
    const QString serie = counter->value(QStringLiteral("Serie")).toString();
    const qint64 progressivo = counter->value(QStringLiteral("Progressivo")).toLongLong();
    numberYear = number;
    return (serie + QStringLiteral("%1").arg(progressivo, 6, 10, QLatin1Char('0'))).toUpper();
}

namespace {

// A working code that its table does not know, named by its field, its value and the
// client or service it belongs to.
QString codiceSconosciuto(const QString &tokenName, const QString &code)
{
    static const QHash<QString, QString> campi{
        {QStringLiteral("CL.lnkTipoDocumento"), QStringLiteral("Tipo documento")},
        {QStringLiteral("CL.TipoIdentificazione"), QStringLiteral("Tipo identificazione")},
        {QStringLiteral("CL.Sesso"), QStringLiteral("Sesso")},
        {QStringLiteral("CL.lnkNaturaGiuridica"), QStringLiteral("Natura giuridica")},
        {QStringLiteral("idValute"), QStringLiteral("Divisa")},
    };
    const QString campo = campi.value(tokenName, tokenName);
    const QString testo = QStringLiteral("Il campo %1 contiene il codice «%2», che la tabella dei codici non conosce: "
                                         "sceglierne uno dell'elenco e ripetere l'operazione.")
                              .arg(campo, code);
    if (!tokenName.startsWith(QLatin1String("CL.")))
        return testo + QStringLiteral("\r\nPrestazione n.: ") + Common::value(QStringLiteral("NumeroRegistrazione")).trimmed();
    const bool persona = Common::Val(Common::value(QStringLiteral("CL.TipoSoggetto"))) == 1;
    const QString nome = persona ? Common::value(QStringLiteral("CL.Cognome")).trimmed() + QLatin1Char(' ')
                                       + Common::value(QStringLiteral("CL.Nome")).trimmed()
                                 : Common::value(QStringLiteral("CL.Denominazione")).trimmed();
    return testo + QStringLiteral("\r\nSoggetto: ") + nome;
}

} // namespace

KvValue Common::lookup(const QString &table, const QString &tokenName, const QString &column)
{
    try {
        QString key = table;
        key.replace(QLatin1String("regarchlck"), QLatin1String("id"));
        key.replace(QLatin1String("lck"), QLatin1String("id"));
        const QString working = value(tokenName);
        const QString code = QString::number(Val(working), 'g', 15);
        auto rows = openArchive(QStringLiteral("SELECT %3 FROM :otp%1 WHERE %2=:Codice").arg(table, key, column), {{QStringLiteral(":Codice"), code}});
        if (rows->eof())
            throw KvError(ErrorNumbers::UserMessage, codiceSconosciuto(tokenName, working.trimmed()));
        return rows->value(column);
    } catch (...) {
        reportCurrent(QStringLiteral(".Common.lookup"));
        return KvValue();
    }
}

bool Common::beginTrans()
{
    try {
        context().regarchTransactions->BeginTrans();
    } catch (...) {
        reportCurrent(QStringLiteral(".Common.beginTrans"));
        return false;
    }
    try {
        context().mainTransactions->BeginTrans();
    } catch (...) {
        reportCurrent(QStringLiteral(".Common.beginTrans"));
        context().regarchTransactions->RollbackTrans();
        return false;
    }
    return true;
}

bool Common::commitTrans()
{
    try {
        context().mainTransactions->CommitTrans();
        context().regarchTransactions->CommitTrans();
        return true;
    } catch (...) {
        reportCurrent(QStringLiteral(".Common.commitTrans"));
        return false;
    }
}

void Common::rollbackTrans()
{
    context().mainTransactions->RollbackTrans();
    context().regarchTransactions->RollbackTrans();
}

QString Common::TestoArchivio(QString text)
{
    // Lowered, with each run of blanks made one.
    text = text.toLower();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) != QLatin1Char(' ') || i == 0 || text.at(i - 1) != QLatin1Char(' '))
            text[kept++] = text.at(i);
    text.truncate(kept);
    return text;
}

QString Common::NomeArchivio(const QString &text)
{
    // Lowered first: the rule only knows the lower-case accented vowels.
    return RegolaNomi(TestoArchivio(text)).toUpper();
}

QString Common::RegolaNomi(QString text)
{
    text.replace(QStringLiteral("à"), QStringLiteral("a´"));
    text.replace(QStringLiteral("è"), QStringLiteral("e´"));
    text.replace(QStringLiteral("é"), QStringLiteral("e´"));
    text.replace(QStringLiteral("ì"), QStringLiteral("i´"));
    text.replace(QStringLiteral("ò"), QStringLiteral("o´"));
    text.replace(QStringLiteral("ù"), QStringLiteral("u´"));
    return Apici(text);
}

QString Common::Apici(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\''), QStringLiteral("´"));
    return result;
}

double Common::Val(const QString &text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    QString number;
    if (isAscii(compact)) {
        const qsizetype end = numberEnd(compact, 0, QLatin1StringView("eEdD"));
        if (end < 0)
            return 0.0;
        number = compact.left(end);
    } else {
        static const QRegularExpression leading(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][-+]?\\d+)?"));
        const QRegularExpressionMatch match = leading.match(compact);
        if (!match.hasMatch())
            return 0.0;
        number = match.captured(0);
    }
    number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return number.toDouble();
}

QDate Common::dataArchivio(const QString &stored)
{
    // Eight ASCII digits are the stored form; anything else is left to the parser's rule.
    if (stored.size() == 8 && std::all_of(stored.cbegin(), stored.cend(), isAsciiDigit))
        return QDate(QStringView(stored).left(4).toInt(), QStringView(stored).mid(4, 2).toInt(), QStringView(stored).mid(6, 2).toInt());
    return QDate::fromString(stored, QStringLiteral("yyyyMMdd"));
}

bool Common::hasCurrentRow()
{
    return workingSet && workingSet->isOpen() && !workingSet->bof() && !workingSet->eof();
}

namespace {

// A template that could not be expanded must not run as an empty statement.
Common::Statement expanded(const QString &sqlTemplate, const Common::Placeholders &placeholders)
{
    Common::Statement statement = Common::boundSql(sqlTemplate, placeholders);
    if (statement.sql.trimmed().isEmpty())
        throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("L'istruzione non è stata preparata: ") + sqlTemplate);
    return statement;
}

std::shared_ptr<Recordset> open(DatabaseConnection &connection, const QString &sqlTemplate, const Common::Placeholders &placeholders)
{
    const Common::Statement statement = expanded(sqlTemplate, placeholders);
    return BoundStatement::open(connection, statement.sql, statement.values);
}

int execute(DatabaseConnection &connection, const QString &sqlTemplate, const Common::Placeholders &placeholders)
{
    const Common::Statement statement = expanded(sqlTemplate, placeholders);
    return BoundStatement::execute(connection, statement.sql, statement.values);
}

} // namespace

std::shared_ptr<Recordset> Common::openArchive(const QString &sqlTemplate, const Placeholders &placeholders)
{
    return open(*context().regarchConnection, sqlTemplate, placeholders);
}

std::shared_ptr<Recordset> Common::openMain(const QString &sqlTemplate, const Placeholders &placeholders)
{
    return open(*context().mainConnection, sqlTemplate, placeholders);
}

int Common::executeArchive(const QString &sqlTemplate, const Placeholders &placeholders)
{
    return execute(*context().regarchConnection, sqlTemplate, placeholders);
}

int Common::executeMain(const QString &sqlTemplate, const Placeholders &placeholders)
{
    return execute(*context().mainConnection, sqlTemplate, placeholders);
}

int Common::identity()
{
    DatabaseConnection &connection = *context().regarchConnection;
    if (connection.isOpen())
        return static_cast<int>(connection.adoConnection().lastInsertId());
    // A closed connection fails as the statement would.
    auto rows = connection.OpenRecordset(QStringLiteral("select @@identity"), 2, 0, 100, 0, 0, 0);
    return rows->field(0).value().toInt();
}

KvError Common::currentError()
{
    try {
        throw;
    } catch (const KvError &error) {
        return error;
    } catch (const std::exception &error) {
        return KvError(ErrorNumbers::DatabaseFailure, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("Errore imprevisto."));
    }
}

DbError Common::databaseError(const KvError &error)
{
    if (error.number() != ErrorNumbers::DatabaseFailure || !context().regarchConnection)
        return {};
    AdoConnection connection = context().regarchConnection->adoConnection();
    const DbErrors &failures = connection.errors();
    if (failures.count() > 0 && failures.item(1).description == error.description())
        return failures.item(1);
    return {};
}

void Common::reportCurrent(const QString &suffix, int line)
{
    report(currentError(), suffix, line);
}

void Common::report(const KvError &error, const QString &suffix, int line)
{
    ++s_failures;
    ErrorReporter *errors = context().errors ? context().errors : &ErrorReporter::instance();
    const DbError failure = databaseError(error);
    const QString description = failure.nativeError != 0 ? failure.explained() : error.description();
    errors->Report(error.number(), line, description, LibraryName + suffix, ErrorEntry::Failure, true, 0);
}
