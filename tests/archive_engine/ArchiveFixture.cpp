/*
 * Sets up a firm with scripted answers in place of the operator, and gives the archive tests
 * shortcuts to register services, read the tables back and check reported errors. Registrations go
 * through the archive manager, while checks read the tables by SQL over the main connection. The
 * databases and the error reporter belong to the whole program, which is why many helpers are
 * static.
 */
#include "tests/archive_engine/ArchiveFixture.h"
#include "platform/common/CommonApplication.h"
#include "platform/data/Recordset.h"
#include "tests/support/InProcesses.h"

#include <QDir>
#include <QFileInfo>

// Members are built in the order of their declaration: ui, then firm, then work and manager. The
// scripted answers are thus in place before the firm is made, and work finds the firm there.
ArchiveFixture::ArchiveFixture()
    : ui(ScriptedInteraction::install()), work(databases()), manager(Regarch::createManager())
{
    EXPECT_TRUE(databases().OpenTemp());
}

ArchiveFixture::~ArchiveFixture()
{
    // Fails the test when a scripted answer was never used, so a question that is no longer asked
    // does not go unnoticed.
    EXPECT_EQ(ui->pendingAnswers(), 0) << "questions expected and not asked";
}

DatabaseManager &ArchiveFixture::databases()
{
    return CommonApplication::instance().databaseManager();
}

// The map sorts columns by name, not in the order of the SELECT, and of two columns with the same
// name only the last is kept.
QList<QVariantMap> ArchiveFixture::rows(const QString &sql)
{
    QList<QVariantMap> result;
    auto read = databases().mainConnection().OpenRecordset(sql);
    for (; !read->eof(); read->MoveNext()) {
        QVariantMap row;
        for (int i = 0; i < read->fields().count(); ++i)
            row.insert(read->field(i).name(), read->field(i).value().variant());
        result.append(row);
    }
    return result;
}

// Takes the first column by name, so the query should select just one. Without rows the result is
// an invalid QVariant, which toInt reads as 0.
QVariant ArchiveFixture::scalar(const QString &sql)
{
    const QList<QVariantMap> read = rows(sql);
    return read.isEmpty() ? QVariant() : read.first().first();
}

QVariantMap ArchiveFixture::row(const QString &sql)
{
    const QList<QVariantMap> read = rows(sql);
    EXPECT_EQ(read.size(), 1) << qPrintable(sql);
    // Gives an empty map when there is no row, so the test goes on after the recorded failure.
    return read.value(0);
}

QList<QVariantMap> ArchiveFixture::registrations()
{
    return rows(QStringLiteral("SELECT * FROM regarchPrestazioni ORDER BY idPrestazione"));
}

QList<QVariantMap> ArchiveFixture::subjects()
{
    return rows(QStringLiteral("SELECT * FROM regarchSoggetti ORDER BY idSoggetto"));
}

QStringList ArchiveFixture::snapshot()
{
    QStringList lines;
    for (const char *table : {"regarchPrestazioni", "regarchSoggetti", "sgnSoggetti", "regarchProgressivi", "Prestazioni",
                              "DettaglioPrestazioni", "TitoloRappresentanza", "Soggetto"}) {
        // The rowid order keeps two snapshots of unchanged tables equal line by line.
        for (const QVariantMap &row : rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
            QStringList values;
            // A marker for null keeps it distinct from an empty text: values 1 and null give
            // "Soggetto:1|<null>".
            for (const QVariant &value : row)
                values << (value.isValid() ? value.toString() : QStringLiteral("<null>"));
            lines << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// A temporary trigger belongs to this connection and sees only the inserts made over it. With IF
// NOT EXISTS, a second call for the same table leaves the first assignments in force.
void ArchiveFixture::force(const QString &table, const QString &assignments)
{
    databases().mainConnection().Execute(
        QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS force_%1 AFTER INSERT ON regarch.%1 BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END")
            .arg(table, assignments));
}

void ArchiveFixture::expectColumns(const QVariantMap &row, const QVariantMap &expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // A missing column would read as an empty text and match an expected empty one, so its
        // presence is checked separately.
        EXPECT_TRUE(row.contains(it.key())) << qPrintable(it.key());
        EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());
    }
}

ErrorReporter &ArchiveFixture::errors()
{
    return ErrorReporter::instance();
}

void ArchiveFixture::expectOnlyFailure(int number, const QString &source)
{
    // ASSERT leaves this function at once, so item(1) is not read from an empty list; the calling
    // test continues.
    ASSERT_EQ(errors().count(), 1);
    EXPECT_EQ(errors().item(1).number, number);
    EXPECT_EQ(errors().item(1).source, source);
}

QList<ErrorEntry> ArchiveFixture::shownEntries() const
{
    QList<ErrorEntry> entries;
    // Message boxes and other things shown are passed over; only error lists count.
    for (const ScriptedInteraction::Shown &shown : ui->shown())
        if (shown.kind == QLatin1String("errors"))
            entries += shown.entries;
    return entries;
}

QStringList ArchiveFixture::shownTexts() const
{
    QStringList texts;
    for (const ErrorEntry &entry : shownEntries())
        texts << entry.description;
    return texts;
}

// Relies on ids that grow: the highest one is the new row, provided the registration was written.
int ArchiveFixture::registerOne(const QVariantMap &client, const QVariantMap &service)
{
    const int id = work.addService({{work.addPerson(client)}}, service);
    manager->SalvaRegistrazione(id);
    return scalar(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt();
}

// Each year makes three runs of one, two and one service. On an empty archive 2024 gives 000001 at
// row 1, 000002 at row 2 and 000003 at row 4, and 2025 begins at row 5.
QMap<QString, int> ArchiveFixture::registerYears(const QList<int> &years)
{
    QMap<QString, int> first;
    const auto count = [] { return scalar(QStringLiteral("SELECT COUNT(*) FROM regarchPrestazioni")).toInt(); };
    const int already = count();
    const auto last = [] { return scalar(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt(); };
    for (const int year : years) {
        const auto service = [&](const char *day) {
            const QString y = QString::number(year);
            return work.addService({{work.addPerson()}}, {{"DataRegistrazione", y + QLatin1String(day)}, {"DataFinePrestazione", y + "1231"}});
        };
        const int single = service("0315");
        const QList<int> group{service("0401"), service("0402")};
        const int third = service("0501");
        // Read again before every run, as the next id is taken to be the highest so far plus one.
        int before = last();
        manager->SalvaRegistrazioni({single}, false);
        first.insert(QStringLiteral("000001/%1").arg(year), before + 1);
        before = last();
        manager->SalvaRegistrazioni(group, true);
        first.insert(QStringLiteral("000002/%1").arg(year), before + 1);
        before = last();
        manager->SalvaRegistrazioni({third}, false);
        first.insert(QStringLiteral("000003/%1").arg(year), before + 1);
        EXPECT_FALSE(manager->lastCallFailed()) << year;
    }
    // Compares the growth, not the total, so earlier registrations do no harm; three years must
    // add 12 rows.
    EXPECT_EQ(count() - already, 4 * years.size());
    return first;
}

// The number is compared as text with its zeros: "000002" with 2024 finds both rows of the split
// group.
QList<QVariantMap> ArchiveFixture::registration(const QString &number, int year)
{
    return rows(QStringLiteral("SELECT * FROM regarchPrestazioni WHERE idProgressivo = '%1' AND AnnoProgressivo = %2 ORDER BY idPrestazione")
                    .arg(number)
                    .arg(year));
}

QStringList ArchiveFixture::inProcesses(int processes, const std::function<QString(int process)> &work)
{
    const QString mainFile = firm.mainFile();
    // The leading :: selects the free function; without it the name would mean this method.
    return ::inProcesses(processes, mainFile, QFileInfo(mainFile).dir().filePath(QStringLiteral("Regarch001.mdb")), work);
}
