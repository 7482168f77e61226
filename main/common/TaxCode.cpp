#include "main/common/TaxCode.h"
#include "main/common/ModuleErrors.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QDate>

namespace {

const QString Module = QStringLiteral("ModuloMain");
const QString MonthLetters = QStringLiteral("ABCDEHLMPRST");
// Homonyms have digits replaced by these letters, 0 to 9.
const QString HomonymLetters = QStringLiteral("LMNPQRSTUV");
// 1-based positions of the digits of a tax code.
constexpr int DigitPositions[] = {7, 8, 10, 11, 13, 14, 15};

constexpr int OddDigitValues[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
constexpr int OddLetterValues[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// The published value of a character at a 1-based position; -1 for one neither table holds.
int characterValue(QChar c, int position)
{
    const bool odd = position % 2 == 1;
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return odd ? OddDigitValues[u - u'0'] : u - u'0';
    if (u >= u'A' && u <= u'Z')
        return odd ? OddLetterValues[u - u'A'] : u - u'A';
    return -1;
}

bool isVowel(QChar c) { return QStringLiteral("AEIOU").contains(c); }
bool isConsonant(QChar c) { return QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ").contains(c); }

QString filled(QString code)
{
    return code.left(3).leftJustified(3, QLatin1Char('X'));
}

QString surnameCode(const QString &surname)
{
    QString consonants, vowels;
    for (const QChar c : surname.toUpper()) {
        if (isConsonant(c))
            consonants += c;
        else if (isVowel(c))
            vowels += c;
        if (consonants.size() == 3)
            break;
    }
    return filled(consonants + vowels);
}

QString nameCode(const QString &name)
{
    QString consonants, vowels;
    for (const QChar c : name.toUpper()) {
        if (isConsonant(c))
            consonants += c;
        else if (isVowel(c))
            vowels += c;
    }
    if (consonants.size() >= 4)
        return QString(consonants.at(0)) + consonants.at(2) + consonants.at(3);
    return filled(consonants + vowels);
}

// The number a text begins with; 0 when it begins with no digit.
int leadingNumber(const QString &text)
{
    int number = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

// The values of the columns, read Null-safe, of the first row in force (of the first ceased
// row when none is in force): a code keeps the names of its past. Empty when no row matches.
QStringList firstRow(const QString &table, const QString &keyColumn, const QString &key, const QStringList &columns)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY Attivo DESC, rowid")
                            .arg(columns.join(QStringLiteral(", ")), manager.TableName(table), keyColumn);
    std::shared_ptr<Recordset> rows = BoundStatement::open(manager.mainConnection(), sql, {KvValue(key)});
    QStringList values;
    if (!rows->eof())
        for (const QString &column : columns)
            values << manager.driver().sqlDialect().FieldValue(rows->field(column)).toString();
    rows->Close();
    return values;
}

} // namespace

namespace ModuloCommon {

qint16 fnVerificaCodiceFiscale(const QString &text)
{
    const QString code = text.toUpper().leftJustified(16, QLatin1Char(' '), true);
    int sum = 0;
    for (int position = 1; position <= 15; ++position) {
        const int value = characterValue(code.at(position - 1), position);
        // A character outside the tables adds nothing and lowers the sum by one.
        sum += value >= 0 ? value : -1;
    }
    const int expected = 'A' + sum % 26;
    return code.at(15).unicode() == expected ? 0 : static_cast<qint16>(expected);
}

qint16 fnVerificaPartitaIVA(const QString &text)
{
    const QString number = text.trimmed();
    if (number.size() != 11)
        return 1;
    for (const QChar c : number)
        if (c < u'0' || c > u'9')
            return 1;
    auto digit = [&](int position) { return number.at(position - 1).unicode() - u'0'; };
    int check = digit(11);
    if (check == 0)
        check = 10;
    int sum = 0;
    for (int position = 1; position <= 10; ++position) {
        int value = digit(position);
        if (position % 2 == 0) {
            value *= 2;
            if (value > 9)
                value -= 9;
        }
        sum += value;
    }
    const int expected = 10 - sum % 10;
    return check == expected ? 0 : static_cast<qint16>(expected);
}

} // namespace ModuloCommon

namespace ModuloMain {

QString fnCalcolaCodiceFiscale(const QString &surname, const QString &name, const QString &birthDate,
                               const QString &sex, const QString &placeCode)
{
    if (birthDate.trimmed().isEmpty())
        return QString();
    const QString shown = CommonApplication::instance().utility().DateToDisplay(birthDate);
    const QDate date = QDate::fromString(shown, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("La data di nascita \"%1\" non è una data valida.").arg(birthDate),
                      ModuleErrors::source(Module, QStringLiteral("fnCalcolaCodiceFiscale")));
    if (surname.trimmed().isEmpty() || name.trimmed().isEmpty() || sex.trimmed().isEmpty() || placeCode.trimmed().isEmpty())
        return QString();

    QString code = surnameCode(surname) + nameCode(name);
    code += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
    code += MonthLetters.at(date.month() - 1);
    code += QStringLiteral("%1").arg(date.day() + (sex.toUpper() == QLatin1String("F") ? 40 : 0), 2, 10, QLatin1Char('0'));
    code += placeCode;

    int sum = 0;
    for (int position = 1; position <= 15 && position <= code.size(); ++position) {
        const int value = characterValue(code.at(position - 1), position);
        sum += value >= 0 ? value : 16383;
    }
    return code + QChar(u'A' + sum % 26);
}

bool fnDecodificaCodiceFiscale(const QString &code, QString &birthDate, QString &sex, QString &place,
                               QString &province, QString &placeCode)
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        std::shared_ptr<Recordset> towns =
            manager.mainConnection().OpenRecordset(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(manager.TableName(QStringLiteral("Comuni"))));
        const bool noTowns = towns->eof();
        towns->Close();
        if (noTowns) {
            Interaction::instance().msgBox(QStringLiteral("Impossibile accedere al database dei Comuni d'Italia."),
                                           Interaction::Exclamation);
            return false;
        }

        QString plain = code;
        for (int position : DigitPositions)
            if (position <= plain.size()) {
                const int digit = HomonymLetters.indexOf(plain.at(position - 1));
                if (digit >= 0)
                    plain[position - 1] = QChar(u'0' + digit);
            }

        const QString yearDigits = plain.mid(6, 2);
        if (yearDigits.size() != 2 || !yearDigits.at(0).isDigit() || !yearDigits.at(1).isDigit())
            return false;
        const int month = plain.size() > 8 ? MonthLetters.indexOf(plain.at(8)) + 1 : 0;
        const int number = leadingNumber(plain.mid(9, 2));
        const bool female = number > 40;
        const int day = female ? number - 40 : number;
        // The century that puts the birth date no later than today.
        int year = 2000 + yearDigits.toInt();
        const QDate recent(year, month, day);
        if (!recent.isValid() || recent > QDate::currentDate())
            year -= 100;
        const QDate date(year, month, day);
        if (!date.isValid())
            return false;

        const QString codeOfPlace = plain.mid(11, 4);
        QString foundPlace, foundProvince, foundCode;
        const QStringList town = firstRow(QStringLiteral("Comuni"), QStringLiteral("CodErariale"), codeOfPlace,
                                          {QStringLiteral("Comune"), QStringLiteral("SiglaProv"), QStringLiteral("CodErariale")});
        if (!town.isEmpty()) {
            foundPlace = town.at(0);
            foundProvince = town.at(1);
            foundCode = town.at(2);
        } else {
            const QStringList country = firstRow(QStringLiteral("Stati"), QStringLiteral("Codice"), codeOfPlace,
                                                 {QStringLiteral("Descrizione"), QStringLiteral("Codice")});
            if (!country.isEmpty()) {
                foundPlace = country.at(0);
                foundCode = country.at(1);
            }
        }

        birthDate = CommonApplication::instance().utility().DateToStorage(date.toString(QStringLiteral("dd/MM/yyyy")));
        sex = female ? QStringLiteral("F") : QStringLiteral("M");
        place = foundPlace;
        province = foundProvince;
        placeCode = foundCode;
        return true;
    } catch (const KvError &) {
        return false;
    }
}

QString fnRecuperaSiglaProvincia(const QString &provinceName)
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        std::shared_ptr<Recordset> rows = BoundStatement::open(
            manager.regarchConnection(),
            QStringLiteral("SELECT SiglaProvincia FROM %1 WHERE NomeProvincia = ?").arg(manager.TableName(QStringLiteral("lckProvince"))),
            {KvValue(provinceName)});
        QString code;
        if (!rows->eof())
            code = manager.driver().sqlDialect().FieldValue(rows->field(QStringLiteral("SiglaProvincia"))).toString();
        rows->Close();
        return code;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("fnRecuperaSiglaProvincia"));
        return QString();
    }
}

bool fnProvinciaItaliana(const QString &provinceCode)
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        std::shared_ptr<Recordset> rows = BoundStatement::open(
            manager.regarchConnection(),
            QStringLiteral("SELECT SiglaProvincia FROM %1 WHERE SiglaProvincia = ?").arg(manager.TableName(QStringLiteral("lckProvince"))),
            {KvValue(provinceCode)});
        const bool found = !rows->eof();
        rows->Close();
        return found;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("fnProvinciaItaliana"));
        return false;
    }
}

int fnVerificaCompatibilitàProvinciaNazionale(const QString &foreignCountry, const QString &provinceCode,
                                             const QString &placeLabel)
{
    const bool abroad = provinceCode.trimmed().toUpper() == QLatin1String("EE");
    const bool countryGiven = !foreignCountry.trimmed().isEmpty();
    QString message;
    if (countryGiven && !abroad && fnProvinciaItaliana(provinceCode))
        message = QStringLiteral("La Provincia di ") + placeLabel + QStringLiteral(" risulta essere Italiana. In questo caso, ")
                  + QStringLiteral("il Paese Estero non deve essere indicato!");
    else if (!countryGiven && abroad)
        message = QStringLiteral("La Provincia di ") + placeLabel + QStringLiteral(" specificata prevede che venga caricato ")
                  + QStringLiteral("il Paese Estero d'origine!");
    if (message.isEmpty())
        return 0;
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, message,
                                     ModuleErrors::source(Module, QStringLiteral("fnVerificaCompatibilitàProvinciaNazionale")),
                                     ErrorEntry::Warning, false, 0);
    return 48;
}

} // namespace ModuloMain
