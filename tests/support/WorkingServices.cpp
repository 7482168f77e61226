/*
 * Builds rows from named columns and writes them through the manager's main connection with bound
 * parameters. addPerson, addCompany and addService lay the caller's columns over a set of
 * defaults, then hand the result to insert(), whose returned key links later rows to earlier ones.
 * The counters for people and services start at zero in each object and rise before a row is
 * written, so a second object over the same database starts its codes and registration numbers
 * again from 1.
 */
#include "tests/support/WorkingServices.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/Command.h"

#include <QStringList>

namespace {

// An empty text is stored as '', as the forms store it.
KvValue bound(const QVariant &value)
{
    // The type test matters because an invalid variant also reads as an empty text, yet must pass
    // on unchanged below. A null QString, such as the default of PaeseEsteroNascita, counts as
    // empty here.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return KvValue(QStringLiteral(""));
    return KvValue(value);
}

// defaults comes by value, so the inserts change a copy; an entry in columns replaces the default
// of the same key or adds a new one. Defaults {Nome: Mario, Sesso: 1} with columns {Nome: Luca}
// give {Nome: Luca, Sesso: 1}. Keys match by case, so nome would stand beside Nome instead of
// replacing it.
QVariantMap merged(QVariantMap defaults, const QVariantMap &columns)
{
    for (auto it = columns.begin(); it != columns.end(); ++it)
        defaults.insert(it.key(), it.value());
    return defaults;
}

} // namespace

// One loop builds names, marks and parameters, so the nth mark meets the nth name's value. The map
// walks its keys in sorted order, whatever order the caller wrote: {IDCliente: 4, IDPrestazione:
// 9} gives ([IDCliente],[IDPrestazione]) VALUES (?,?). columns needs at least one entry, and its
// keys enter the SQL text as they are, so they must be real column names.
int WorkingServices::insert(const QString &table, const QVariantMap &columns)
{
    QStringList names, marks;
    Command command;
    command.setActiveConnection(m_manager.mainConnection().adoConnection());
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << QLatin1Char('[') + it.key() + QLatin1Char(']');
        marks << QStringLiteral("?");
        command.parameters().Append(Command::CreateParameter(it.key(), 200, bound(it.value())));
    }
    command.setCommandText(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(m_manager.TableName(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    command.Execute();
    // last_insert_rowid() answers for the connection it is asked on, so this must run on the one
    // that did the insert, before another insert there moves it on.
    return m_manager.mainConnection().OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"))->field(0).value().toInt();
}

// An id that matches no row changes nothing, and the caller is not told. columns needs at least
// one entry, or the SET clause would stand empty.
void WorkingServices::update(const QString &table, const QString &key, int id, const QVariantMap &columns)
{
    QStringList sets;
    Command command;
    command.setActiveConnection(m_manager.mainConnection().adoConnection());
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        sets << QLatin1Char('[') + it.key() + QStringLiteral("]=?");
        command.parameters().Append(Command::CreateParameter(it.key(), 200, bound(it.value())));
    }
    // The WHERE mark is the last in the text, so the key's parameter must be appended after the
    // loop; placed earlier, it would shift the values onto the wrong columns.
    command.parameters().Append(Command::CreateParameter(key, 3, id));
    command.setCommandText(QStringLiteral("UPDATE %1 SET %2 WHERE [%3]=?").arg(m_manager.TableName(table), sets.join(QLatin1Char(',')), key));
    command.Execute();
}

int WorkingServices::addPerson(const QVariantMap &columns)
{
    // Counting first gives the first person RSSMRA80A01H0001. Count 10000 moves on to I0000, and
    // after Z the letter returns to H, so count 190001 is the first to repeat a code.
    ++m_people;
    // Sixteen characters for every count: the place's letter counts the ten thousands.
    const QString code = QStringLiteral("RSSMRA80A01%1%2").arg(QChar(u'H' + (m_people / 10000) % 19)).arg(m_people % 10000, 4, 10, QLatin1Char('0'));
    // The defaults do not follow each other: a new Cognome or Nome leaves Denominazione and the
    // code as they are, so a caller who renames the person passes those too.
    return insert(QStringLiteral("Soggetto"),
                  merged({{QStringLiteral("TipoSoggetto"), 1},
                          {QStringLiteral("Cognome"), QStringLiteral("Rossi")},
                          {QStringLiteral("Nome"), QStringLiteral("Mario")},
                          {QStringLiteral("Denominazione"), QStringLiteral("Rossi Mario")},
                          {QStringLiteral("CodiceFiscale"), code},
                          {QStringLiteral("idSoggettoRegarch"), 0},
                          {QStringLiteral("DataIdentificazione"), QStringLiteral("20240101")},
                          {QStringLiteral("TipoIdentificazione"), 2},
                          {QStringLiteral("AttivitaLavorativa"), QStringLiteral("Dipendente")},
                          {QStringLiteral("lnkNaturaGiuridica"), 0},
                          {QStringLiteral("Sesso"), 1},
                          {QStringLiteral("DataNascita"), QStringLiteral("19800101")},
                          {QStringLiteral("ComuneNascita"), QStringLiteral("Roma")},
                          {QStringLiteral("SiglaProvinciaNascita"), QStringLiteral("RM")},
                          {QStringLiteral("PaeseEsteroNascita"), QString()},
                          {QStringLiteral("lnkTipoDocumento"), 1},
                          {QStringLiteral("NumeroDocumento"), QStringLiteral("AB1234567")},
                          {QStringLiteral("AutoritàRilascio"), QStringLiteral("Comune di Roma")},
                          {QStringLiteral("DataRilascio"), QStringLiteral("20200110")},
                          {QStringLiteral("IndirizzoResidenza"), QStringLiteral("Via Appia 1")},
                          {QStringLiteral("CAPResidenza"), QStringLiteral("00100")},
                          {QStringLiteral("ComuneResidenza"), QStringLiteral("Roma")},
                          {QStringLiteral("ProvinciaResidenza"), QStringLiteral("Roma")},
                          {QStringLiteral("SiglaProvinciaResidenza"), QStringLiteral("RM")},
                          {QStringLiteral("PaeseEsteroResidenza"), QString()},
                          {QStringLiteral("IDRappresentanteLegale"), 0}},
                         columns));
}

int WorkingServices::addCompany(const QVariantMap &columns)
{
    // Persons and companies share this count: a company added after one person gets 01234560002.
    // Four digits is the least width, so the code keeps its eleven characters up to count 9999.
    ++m_people;
    const QString code = QStringLiteral("0123456%1").arg(m_people, 4, 10, QLatin1Char('0'));
    // The same code fills CodiceFiscale and PartitaIva; overriding just one leaves the other with
    // the generated code.
    return insert(QStringLiteral("Soggetto"),
                  merged({{QStringLiteral("TipoSoggetto"), 2},
                          {QStringLiteral("Denominazione"), QStringLiteral("Alfa")},
                          {QStringLiteral("CodiceFiscale"), code},
                          {QStringLiteral("PartitaIva"), code},
                          {QStringLiteral("idSoggettoRegarch"), 0},
                          {QStringLiteral("DataIdentificazione"), QStringLiteral("20240101")},
                          {QStringLiteral("TipoIdentificazione"), 0},
                          {QStringLiteral("AttivitaLavorativa"), QStringLiteral("Commercio")},
                          {QStringLiteral("lnkNaturaGiuridica"), 30},
                          {QStringLiteral("Sesso"), 0},
                          {QStringLiteral("lnkTipoDocumento"), 0},
                          {QStringLiteral("Sigla"), QStringLiteral("ALFA")},
                          {QStringLiteral("DataCostituzione"), QStringLiteral("20100301")},
                          {QStringLiteral("IndirizzoResidenza"), QStringLiteral("Corso Venezia 5")},
                          {QStringLiteral("CAPResidenza"), QStringLiteral("20121")},
                          {QStringLiteral("ComuneResidenza"), QStringLiteral("Milano")},
                          {QStringLiteral("ProvinciaResidenza"), QStringLiteral("Milano")},
                          {QStringLiteral("SiglaProvinciaResidenza"), QStringLiteral("MI")},
                          {QStringLiteral("IndirizzoDomicilioSedeLegale"), QStringLiteral("Corso Venezia 5")},
                          {QStringLiteral("CAPSedeLegale"), QStringLiteral("20121")},
                          {QStringLiteral("ComuneSedeLegale"), QStringLiteral("Milano")},
                          {QStringLiteral("ProvinciaSedeLegale"), QStringLiteral("Milano")},
                          {QStringLiteral("SiglaProvinciaSedeLegale"), QStringLiteral("MI")},
                          {QStringLiteral("IDRappresentanteLegale"), 0}},
                         columns));
}

// The service row goes in first because the DettaglioPrestazioni rows store its key. With an empty
// list it is the one row written.
int WorkingServices::addService(const QList<Person> &persons, const QVariantMap &columns)
{
    ++m_services;
    // A service dated after the usual end ends on its own day, unless an end is given.
    const QString data = columns.value(QStringLiteral("DataRegistrazione"), QStringLiteral("20240315")).toString();
    // Dates written year, month, day compare as text in the order of the days. 20240801 gives an
    // end of 20240801 and 20240315 gives 20240630; a text of another length, an empty one
    // included, also gets 20240630. An end passed in columns still wins in merged().
    const QString fine = data.size() == 8 && data > QLatin1String("20240630") ? data : QStringLiteral("20240630");
    const int service = insert(QStringLiteral("Prestazioni"),
                               merged({{QStringLiteral("DataRegistrazione"), QStringLiteral("20240315")},
                                       {QStringLiteral("NumeroRegistrazione"), m_services},
                                       {QStringLiteral("Descrizione"), QStringLiteral("Consulenza fiscale")},
                                       {QStringLiteral("DataFinePrestazione"), fine},
                                       {QStringLiteral("ImportoIndeterminato"), 0},
                                       {QStringLiteral("IDValute"), 1},
                                       {QStringLiteral("ImportoEuro"), 15000.0}},
                                      columns));
    for (const Person &person : persons) {
        // The title row comes before the detail row, which stores its key. It is written for an
        // empty link too, with '' as its code.
        const int title = insert(QStringLiteral("TitoloRappresentanza"), {{QStringLiteral("Codice"), person.link}});
        insert(QStringLiteral("DettaglioPrestazioni"), {{QStringLiteral("IDPrestazione"), service},
                                                        {QStringLiteral("IDCliente"), person.client},
                                                        {QStringLiteral("IDSoggetto"), person.subject},
                                                        {QStringLiteral("IDTitoloRappresentanza"), title}});
    }
    return service;
}
