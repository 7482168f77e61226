// The database update program over 10 and 200 firms (the program run as its own process,
// one version with a new dictionary and command files for both databases), and its command
// files of 200 and 20,000 statements against bare SQLite running the same statements in
// one transaction. Prints the cost per firm and per statement and the ratios.

#include "benchmarks/BenchmarkSize.h"
#include "tools/updatevarkv/Avvio.h"
#include "platform/common/DatabaseCreator.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UpdateInstallation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

// A firm's two databases made from the build's dictionary, as templates to copy.
bool makeTemplate(const QString &folder)
{
    // CreateDatabase is asked for 001.mdb and Regarch001.mdb, the two names that perFirm and the
    // per-statement functions copy from. The second database is not attempted when the first
    // fails, and the result is true only when both were made.
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    return creator.CreateDatabase({QStringLiteral("001"), 1, folder}, folder, QStringLiteral("Kestrova"))
           && creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder}, folder, QStringLiteral("Regarch"));
}

// Microseconds per firm of one run of the program over that many firms.
double perFirm(int firms, const QString &templates)
{
    // The figure covers the run of the program alone: the copies, the firm list and the two
    // versions are all made before the timer starts.
    TempFolder databases;
    const QString folder = QDir(databases.path()).canonicalPath() + QLatin1Char('/');
    QByteArray studio;
    for (int i = 1; i <= firms; ++i) {
        // Three digits with leading zeros, so firm 7 is "007" and firm 200 is "200".
        const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        // QFile::copy does not create folders, so the firm's own must exist before its databases
        // are copied in.
        QDir().mkpath(folder + code);
        QFile::copy(templates + QStringLiteral("/001.mdb"), folder + code + QLatin1Char('/') + code + QStringLiteral(".mdb"));
        QFile::copy(templates + QStringLiteral("/Regarch001.mdb"), folder + code + QStringLiteral("/Regarch") + code + QStringLiteral(".mdb"));
        // One section for each firm, with paths relative to the folder: firm 7 gives [007],
        // Path=007/007.mdb and PathRegarch=007/Regarch007.mdb, the places the copies above went
        // to.
        studio += "[" + code.toUtf8() + "]\r\nNome=Studio " + code.toUtf8() + "\r\nPath=" + code.toUtf8() + "/" + code.toUtf8()
                  + ".mdb\r\nPathRegarch=" + code.toUtf8() + "/Regarch" + code.toUtf8() + ".mdb\r\nArt=501\r\n";
    }
    writeFile(folder + QStringLiteral("studio.ini"), studio);
    UpdateInstallation installation(folder);
    const QString newer = folder + QStringLiteral("dizionario.mdb");
    UpdateInstallation::writeNewerDictionary(newer);
    // The older version carries no command files and the build's own dictionary. The newer one
    // adds the newer dictionary and three files: one for each database, and one whose statement
    // reads from one database and writes into the other.
    installation.addVersion(QStringLiteral("01.00.01"), {}, dictionaryFile());
    installation.addVersion(
        QStringLiteral("01.01.00"),
        {{QStringLiteral("DBGEN/STR01.txt"), "UPDATE Versione SET Versione = '01.01.00';\r\nINSERT INTO Promemoria (Testo) VALUES ('generale');"},
         {QStringLiteral("DBRegarch/STR01.txt"), "UPDATE regarchVersione SET Versione = '01.01.00';\r\nUPDATE regarchlckSesso SET Nota = 'x';"},
         {QStringLiteral("DBCOM/CMD01.txt"), "INSERT INTO {Promemoria} (Testo) SELECT 'comune ' || Versione FROM {regarchVersione};"}},
        newer);
    const QString result = installation.master() + QStringLiteral("LOG/updatevarkv.res");
    QElapsedTimer timer;
    timer.start();
    // Starting the program is inside the time and is shared among the firms: a start of 500 ms
    // would weigh 50,000 us per firm over 10 firms, but 2,500 over 200.
    installation.run({QStringLiteral("/nogui"), QStringLiteral("/result:") + result});
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    // The result file begins with 1 when the run succeeded. Otherwise only stderr tells it, and
    // the time is still returned.
    if (readFile(result).left(1) != "1")
        std::fprintf(stderr, "the run over %d firms failed\n", firms);
    return elapsed / firms;
}

// Statements numbered from 0 to count - 1, each ended by a semicolon and a line break. No
// semicolon may appear inside a text value, because perStatementSqlite cuts this same text at the
// semicolons.
QByteArray statements(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "INSERT INTO Carico (Numero, Testo) VALUES (" + QByteArray::number(i) + ", 'riga " + QByteArray::number(i) + "');\r\n";
    return text;
}

// The templates have no Carico table. It is made on each copy before the timer starts, so both
// ways of running the statements begin from the same empty table.
void prepareTable(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE Carico (Numero INTEGER, Testo VARCHAR(50))", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Microseconds per statement through the update program's command files.
double perStatementUpdate(int count, const QString &templates)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("001.mdb"));
    QFile::copy(templates + QStringLiteral("/001.mdb"), file);
    prepareTable(file);
    const QString commands = folder.file(QStringLiteral("STR01.txt"));
    writeFile(commands, statements(count));
    // The command file runs inside this process, through the class itself, so no program start is
    // counted here, unlike in perFirm.
    UpdateVarKV::Avvio avvio(folder.path());
    UpdateVarKV::Database firm;
    firm.GEN_Path = file;
    QString log;
    QElapsedTimer timer;
    timer.start();
    if (!avvio.EseguiComandi(file, {commands}, log, false, firm, QString()))
        std::fprintf(stderr, "the command file of %d statements failed\n", count);
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / count;
}

// Microseconds per statement with bare SQLite: the same statements, one transaction.
double perStatementSqlite(int count, const QString &templates)
{
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("001.mdb"));
    QFile::copy(templates + QStringLiteral("/001.mdb"), file);
    prepareTable(file);
    // Cut before the timer starts. The last piece is the line break after the final semicolon, so
    // 200 statements give 201 pieces.
    const QList<QByteArray> pieces = statements(count).split(';');
    QElapsedTimer timer;
    // Opening, committing and closing the database are inside the time, and are shared among the
    // statements.
    timer.start();
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // SQLite does not change the journal mode inside a transaction, so this comes before BEGIN.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // Takes the write lock at once. Without an open transaction each INSERT would commit by
    // itself, and the disk writes would hide the cost of the statements.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const QByteArray &piece : pieces) {
        sqlite3_stmt *statement = nullptr;
        // Each text is prepared anew, so parsing is counted too. The piece with only a line break
        // prepares well but leaves a null statement, and is not stepped; finalizing null does
        // nothing.
        if (sqlite3_prepare_v2(db, piece.constData(), static_cast<int>(piece.size()), &statement, nullptr) == SQLITE_OK && statement)
            sqlite3_step(statement);
        sqlite3_finalize(statement);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / count;
}

} // namespace

int main(int argc, char **argv)
{
    // A platform chosen in the environment is kept, otherwise no screen is needed. Qt reads the
    // variable when the application is created, so it is set before.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Must outlive the measurements: each of them copies its databases from here.
    TempFolder templates;
    if (!makeTemplate(templates.path())) {
        std::fprintf(stderr, "cannot create the firm's databases\n");
        return 1;
    }
    const int fewFirms = benchSize(10, 2), manyFirms = benchSize(200, 10);
    const double firms10 = perFirm(fewFirms, templates.path());
    const double firms200 = perFirm(manyFirms, templates.path());
    // A ratio near 1 means the cost per firm does not depend on their number. The shared start of
    // the program pulls it below 1.
    std::printf("UpdateVarKV, per firm: %d firms %.0f us, %d firms %.0f us, ratio %.2f\n", fewFirms, firms10, manyFirms, firms200,
                firms200 / firms10);

    const int fewStatements = benchSize(200, 20), manyStatements = benchSize(20000, 200);
    const double small = perStatementUpdate(fewStatements, templates.path());
    const double large = perStatementUpdate(manyStatements, templates.path());
    const double bareSmall = perStatementSqlite(fewStatements, templates.path());
    const double bareLarge = perStatementSqlite(manyStatements, templates.path());
    std::printf("Command files, per statement: %d statements %.1f us, %d statements %.1f us, ratio %.2f\n", fewStatements, small,
                manyStatements, large, large / small);
    std::printf("Bare SQLite, per statement: %d statements %.1f us, %d statements %.1f us\n", fewStatements, bareSmall, manyStatements,
                bareLarge);
    // Above 1 the command files are slower than bare SQLite: 30 us against 20 prints 1.50.
    std::printf("Against bare SQLite: 200 statements %.2f, 20000 statements %.2f\n", small / bareSmall, large / bareLarge);
    return 0;
}
