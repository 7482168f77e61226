// Builds dictionary.mdb from the sources of resources/dictionary:
//   <NameDb>.sql            the tables and indexes of each logical database
//   views/<NameDb>/<v>.sql  the body of each view
//   seed/<Table>.sql        the rows of the short look-up lists
//   data/*.csv              the reference data of the municipalities, provinces and countries
// Usage: makedictionary <source folder> <dictionary file> <structure version>

#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/CsvText.h"
#include "platform/errors/KvError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <sqlite3.h>

namespace {

struct LogicalDatabase
{
    int id;
    QString name;
};
const QList<LogicalDatabase> kDatabases = {{1, QStringLiteral("Kestrova")},
                                           {2, QStringLiteral("Regarch")},
                                           {3, QStringLiteral("DITTATMP")}};

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KvError(53, QStringLiteral("File non trovato: ") + path);
    return QString::fromUtf8(file.readAll());
}

void execScript(sqlite3 *db, const QString &sql, const QString &what)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "?");
        sqlite3_free(message);
        throw KvError(-1, what + QStringLiteral(": ") + text);
    }
}

// Semicolon-separated values; a field may be enclosed in double quotes.
QList<QStringList> readCsv(const QString &path)
{
    QList<QStringList> rows;
    for (const CsvText::Record &record : CsvText::parse(readText(path)))
        rows << record.fields;
    if (!rows.isEmpty())
        rows.removeFirst();   // the header
    return rows;
}

class Generator
{
public:
    Generator(const QString &sourceFolder, const QString &version, AdoConnection &dictionary, AdoConnection &scratch)
        : m_source(sourceFolder), m_version(version), m_dictionary(dictionary), m_scratch(scratch)
    {
    }

    void run()
    {
        m_dictionary.Execute(QStringLiteral("CREATE TABLE QXDatabases (ID INTEGER PRIMARY KEY, NameDb VARCHAR(50) COLLATE NOCASE NOT NULL UNIQUE)"));
        m_dictionary.Execute(QStringLiteral(
            "CREATE TABLE QXTables (Name VARCHAR(64) COLLATE NOCASE NOT NULL UNIQUE, Source INTEGER NOT NULL, "
            "Ordine INTEGER, DDL TEXT COLLATE NOCASE, IndexDDL TEXT COLLATE NOCASE, Seeded BOOLEAN NOT NULL DEFAULT 0)"));
        m_dictionary.Execute(QStringLiteral(
            "CREATE TABLE QXQuery (name VARCHAR(64) COLLATE NOCASE NOT NULL, body TEXT COLLATE NOCASE, "
            "Source INTEGER NOT NULL, drivercode INTEGER NOT NULL, PRIMARY KEY (name, Source, drivercode))"));
        m_dictionary.BeginTrans();
        for (const LogicalDatabase &database : kDatabases)
            addDatabase(database);
        seed();
        // The version row of each database, also the dictionary's own (the general database's Versione).
        for (const QString &table : {QStringLiteral("Versione"), QStringLiteral("regarchVersione")}) {
            createSeedTable(table);
            insert(QStringLiteral("INSERT INTO %1 (Versione) VALUES (?)").arg(table), {m_version});
        }
        m_dictionary.CommitTrans();
    }

private:
    void addDatabase(const LogicalDatabase &database)
    {
        insert(QStringLiteral("INSERT INTO QXDatabases (ID, NameDb) VALUES (?, ?)"), {database.id, database.name});
        const QString ddlFile = QDir(m_source).filePath(database.name + QStringLiteral(".sql"));
        // Each database's definition is checked on a scratch file of its own.
        sqlite3 *scratch = m_scratch.state()->handle();
        execScript(scratch, readText(ddlFile), ddlFile);

        auto tables = m_scratch.Execute(QStringLiteral(
            "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY rowid"));
        int order = 0;
        for (; !tables->eof(); tables->MoveNext()) {
            const QString name = tables->value(QStringLiteral("name")).toString();
            if (m_tables.contains(name.toLower()))
                throw KvError(-1, QStringLiteral("Tabella definita due volte: ") + name);
            m_tables.insert(name.toLower(), tables->value(QStringLiteral("sql")).toString());
            m_tableNames.insert(name.toLower(), name);
            Command indexes;
            indexes.setActiveConnection(m_scratch);
            indexes.setCommandText(QStringLiteral(
                "SELECT sql FROM sqlite_schema WHERE type IN ('index', 'trigger') AND sql IS NOT NULL AND tbl_name = ? ORDER BY rowid"));
            indexes.parameters().Append(Command::CreateParameter(QStringLiteral("t"), 200, name));
            QStringList indexDdl;
            for (auto rows = indexes.Execute(); !rows->eof(); rows->MoveNext())
                indexDdl << rows->value(QStringLiteral("sql")).toString();
            m_indexes.insert(name.toLower(), indexDdl.join(QStringLiteral(";\n")));
            insert(QStringLiteral("INSERT INTO QXTables (Name, Source, Ordine, DDL, IndexDDL, Seeded) VALUES (?, ?, ?, ?, ?, 0)"),
                   {name, database.id, ++order, tables->value(QStringLiteral("sql")), indexDdl.join(QStringLiteral(";\n"))});
        }

        const QDir views(QDir(m_source).filePath(QStringLiteral("views/") + database.name));
        for (const QString &file : views.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            const QString name = QFileInfo(file).completeBaseName();
            QString body = readText(views.filePath(file)).trimmed();
            while (body.endsWith(QLatin1Char(';')))
                body.chop(1);
            // A body the database refuses stops the build here, not at firm creation.
            m_scratch.Execute(QStringLiteral("CREATE VIEW [%1] AS %2").arg(name, body));
            m_scratch.Execute(QStringLiteral("SELECT * FROM [%1] LIMIT 0").arg(name));
            insert(QStringLiteral("INSERT INTO QXQuery (name, body, Source, drivercode) VALUES (?, ?, ?, 1)"),
                   {name, body, database.id});
        }

        // Empty the scratch file for the next database.
        auto objects = m_scratch.Execute(QStringLiteral(
            "SELECT type, name FROM sqlite_schema WHERE type IN ('view', 'table') AND name NOT LIKE 'sqlite%' ORDER BY type DESC"));
        QStringList drops;
        for (; !objects->eof(); objects->MoveNext())
            drops << QStringLiteral("DROP %1 [%2]").arg(objects->value(QStringLiteral("type")).toString().toUpper(),
                                                         objects->value(QStringLiteral("name")).toString());
        objects->Close();
        for (const QString &drop : drops)
            m_scratch.Execute(drop);
    }

    void insert(const QString &sql, const QList<KvValue> &values)
    {
        Command command;
        command.setActiveConnection(m_dictionary);
        command.setCommandText(sql);
        for (const KvValue &value : values)
            command.parameters().Append(Command::CreateParameter(QString(), 0, value));
        command.Execute();
    }

    void createSeedTable(const QString &table)
    {
        const QString key = table.toLower();
        if (!m_tables.contains(key))
            throw KvError(-1, QStringLiteral("Righe iniziali di una tabella non definita: ") + table);
        if (m_seeded.contains(key))
            return;
        m_dictionary.Execute(m_tables.value(key));
        for (const QString &index : m_indexes.value(key).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            m_dictionary.Execute(index);
        insert(QStringLiteral("UPDATE QXTables SET Seeded = 1 WHERE Name = ?"), {m_tableNames.value(key)});
        m_seeded.insert(key);
    }

    void seed()
    {
        const QDir seeds(QDir(m_source).filePath(QStringLiteral("seed")));
        for (const QString &file : seeds.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            const QString table = QFileInfo(file).completeBaseName();
            createSeedTable(table);
            execScript(m_dictionary.state()->handle(), readText(seeds.filePath(file)), seeds.filePath(file));
        }
        seedReferenceData();
    }

    void seedReferenceData()
    {
        const QDir data(QDir(m_source).filePath(QStringLiteral("data")));

        createSeedTable(QStringLiteral("lckProvince"));
        for (const QStringList &row : readCsv(data.filePath(QStringLiteral("province.csv"))))
            insert(QStringLiteral("INSERT INTO lckProvince (SiglaProvincia, NomeProvincia) VALUES (?, ?)"),
                   {row.value(0), row.value(1)});

        // One municipality row per postal code; the places of the tax code start with the ones in force.
        createSeedTable(QStringLiteral("lckComuni"));
        createSeedTable(QStringLiteral("Comuni"));
        qint64 id = 0;
        QSet<QString> places;
        const QList<QStringList> municipalities = readCsv(data.filePath(QStringLiteral("comuni.csv")));
        for (const QStringList &row : municipalities) {
            const QString name = row.value(1), province = row.value(2), istat = row.value(0), cadastral = row.value(5);
            for (const QString &cap : row.value(6).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                insert(QStringLiteral("INSERT INTO lckComuni (IDComune, Descrizione, CAP, SiglaProvincia, CodiceIstat, CodiceCatastale) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {++id, name, cap, province, istat, cadastral});
            insert(QStringLiteral("INSERT INTO Comuni (Comune, SiglaProv, CodErariale, Attivo) VALUES (?, ?, ?, 1)"),
                   {name, province, cadastral});
            places.insert(cadastral + QLatin1Char('|') + name.toCaseFolded());
        }
        QList<QStringList> cadastralPlaces = readCsv(data.filePath(QStringLiteral("codici-catastali.csv")));
        std::stable_sort(cadastralPlaces.begin(), cadastralPlaces.end(),
                         [](const QStringList &a, const QStringList &b) { return a.value(3) > b.value(3); });
        for (const QStringList &row : cadastralPlaces) {
            const QString key = row.value(0) + QLatin1Char('|') + row.value(2).toCaseFolded();
            if (places.contains(key))
                continue;
            places.insert(key);
            insert(QStringLiteral("INSERT INTO Comuni (Comune, SiglaProv, CodErariale, Attivo) VALUES (?, ?, ?, ?)"),
                   {row.value(2), row.value(1), row.value(0), row.value(3).toInt()});
        }

        createSeedTable(QStringLiteral("Stati"));
        createSeedTable(QStringLiteral("lckPaesiEsteri"));
        QList<QStringList> countries = readCsv(data.filePath(QStringLiteral("stati-esteri.csv")));
        // The name in force first: a code's first row is its current name.
        std::stable_sort(countries.begin(), countries.end(),
                         [](const QStringList &a, const QStringList &b) { return a.value(2) > b.value(2); });
        qint64 country = 0;
        for (const QStringList &row : countries) {
            insert(QStringLiteral("INSERT INTO Stati (Codice, Descrizione, Attivo) VALUES (?, ?, ?)"),
                   {row.value(0), row.value(1), row.value(2).toInt()});
            if (row.value(2) == QLatin1String("1"))
                insert(QStringLiteral("INSERT INTO lckPaesiEsteri (IDPaeseEstero, Codice, Descrizione, CodiceCatastale) VALUES (?, '', ?, ?)"),
                       {++country, row.value(1), row.value(0)});
        }
    }

    QString m_source;
    QString m_version;
    AdoConnection &m_dictionary;
    AdoConnection &m_scratch;
    QHash<QString, QString> m_tables;      // lower-case name -> CREATE TABLE text
    QHash<QString, QString> m_tableNames;  // lower-case name -> name as defined
    QHash<QString, QString> m_indexes;     // lower-case name -> CREATE INDEX texts
    QSet<QString> m_seeded;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: makedictionary <cartella delle sorgenti> <dictionary.mdb> <versione della struttura>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString version = QString::fromLocal8Bit(argv[3]);
    // Versions are compared as texts: only two digits in each of three parts keep text order version order.
    if (!QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$")).match(version).hasMatch()) {
        std::fprintf(stderr, "makedictionary: versione della struttura non valida: %s\n", qPrintable(version));
        return 2;
    }
    const QString building = target + QStringLiteral(".new");
    const QString scratchFile = target + QStringLiteral(".scratch");
    QFile::remove(building);
    QFile::remove(scratchFile);
    try {
        AdoConnection dictionary;
        dictionary.Create(building);
        AdoConnection scratch;
        scratch.Create(scratchFile);
        Generator(source, version, dictionary, scratch).run();
        dictionary.Close();
        scratch.Close();
    } catch (const KvError &error) {
        std::fprintf(stderr, "makedictionary: %s\n", qPrintable(error.description()));
        QFile::remove(building);
        QFile::remove(scratchFile);
        return 1;
    }
    QFile::remove(scratchFile);
    QFile::remove(target);
    if (!QFile::rename(building, target)) {
        std::fprintf(stderr, "makedictionary: impossibile scrivere %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
