/*
 * Follows a table record through its life: new row, insert, read, update and delete, with its
 * fields bound to the controls of a form. Values pass from the boxes to the record on Save() and
 * back on Read(), and direct SQL on the same connection checks what was stored. lastSql() tells
 * which statement was run, and an empty text means that none was. The record remembers the values
 * it read, so an update names only the changed columns. AddNew(), a Read() that finds nothing and
 * SaveAsUpdateOf() each change what the next Save() does.
 */
#include "platform/common/CommonApplication.h"
#include "platform/common/LookUp.h"
#include "platform/common/TableRecord.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/TestTextBox.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

// The records write to this same connection, so the ids and rows read through it are those they
// have just written.
DatabaseConnection &general()
{
    return CommonApplication::instance().databaseManager().mainConnection();
}

// An empty value stands for no row. A test that has to tell NULL from "" therefore asks for IS
// NULL in the SQL.
KvValue scalar(const QString &sql)
{
    auto rows = general().OpenRecordset(sql);
    return rows->eof() ? KvValue() : rows->fields().item(0).value();
}

// A client form's boxes bound to a record of the client register.
class ClientForm
{
public:
    ClientForm()
    {
        document->setTextBox(&documentBox);
        document->setTableName(QStringLiteral("regarchlckDocumento"));
        document->setDisplayField(QStringLiteral("Codice"));
        document->columns().Add(QStringLiteral("IDDocumento")).setKey(true);
        document->columns().Add(QStringLiteral("Descrizione"));
        // The table name is set before the fields are used: item() then finds the table's columns
        // by name, in any case, without their being added here.
        record.setTableName(QStringLiteral("Soggetto"));
        record.fields().item(QStringLiteral("cognome")).setControl(&surname);
        record.fields().item(QStringLiteral("Nome")).setControl(&name);
        record.fields().item(QStringLiteral("DataNascita")).setControl(&birth);
        record.fields().item(QStringLiteral("CodiceFiscale")).setControl(&taxCode);
        record.fields().item(QStringLiteral("PoliticamenteEsposta")).setControl(&exposed);
        // The field takes the look-up's key, not the text of its box.
        record.fields().item(QStringLiteral("lnkTipoDocumento")).setControl(document.get());
    }

    QWidget form;
    TestTextBox surname{QStringLiteral("QXCognome"), &form};
    TestTextBox name{QStringLiteral("QXNome"), &form};
    // A date box shows day/month/year, while the table holds the date as yyyymmdd text.
    TestTextBox birth{QStringLiteral("QXDataNascita"), &form, ITextBox::Date};
    TestTextBox taxCode{QStringLiteral("QXCodiceFiscale"), &form};
    QCheckBox exposed{&form};
    TestTextBox documentBox{QStringLiteral("QXTipoDocumento"), &form};
    std::shared_ptr<LookUp> document = std::make_shared<LookUp>();
    // Declared last so that the record is destroyed before the controls bound to it.
    TableRecord record;
};

class BoundRecord : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { firm = new FirmDatabase; }
    static void TearDownTestSuite()
    {
        delete firm;
        firm = nullptr;
    }
    static FirmDatabase *firm;
};
FirmDatabase *BoundRecord::firm = nullptr;

TEST_F(BoundRecord, NewRowGetsItsKeyAndReadsBackIntoTheControls)
{
    ClientForm entry;
    entry.record.AddNew(false);
    entry.surname.setText(QStringLiteral("D'Amico"));
    entry.name.setText(QStringLiteral("Anna"));
    entry.birth.setText(QStringLiteral("05/03/1980"));
    entry.exposed.setChecked(true);
    entry.document->setValue(3);
    ASSERT_TRUE(entry.record.Save()) << qPrintable(ErrorReporter::instance().entries().value(0).description);
    // Save() has put the key given by the database into the field, and the rest of the test finds
    // the row by it.
    const qint64 id = entry.record.fields().item(QStringLiteral("IDSoggetto")).value().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(entry.record.lastSql().startsWith(QStringLiteral("INSERT INTO main.Soggetto (")));
    // The key is left out of the insert so that the database can assign it.
    EXPECT_FALSE(entry.record.lastSql().contains(QStringLiteral("[IDSoggetto]")));

    const QString row = QStringLiteral("FROM Soggetto WHERE IDSoggetto = %1").arg(id);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cognome ") + row).toString(), QStringLiteral("D'Amico"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataNascita ") + row).toString(), QStringLiteral("19800305"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CodiceFiscale IS NULL ") + row).toInt(), 0);   // an empty box is ""
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sigla IS NULL ") + row).toInt(), 0);           // so is an unbound text
    EXPECT_EQ(scalar(QStringLiteral("SELECT PoliticamenteEsposta ") + row).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT lnkTipoDocumento ") + row).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TipoSoggetto ") + row).toInt(), 0);            // unbound numbers are 0

    // A second form with empty controls reads the row, so whatever it shows must come from the
    // table.
    ClientForm reader;
    QString shownAtEvent;
    // Takes the text at the moment of the event, which must come only after the controls are
    // filled.
    QObject::connect(&reader.record, &TableRecord::AssignValueToControl, [&] { shownAtEvent = reader.surname.text(); });
    reader.record.fields().item(QStringLiteral("IDSoggetto")).setValue(id);
    ASSERT_TRUE(reader.record.Read(true));
    EXPECT_EQ(shownAtEvent, QStringLiteral("D'Amico"));
    EXPECT_EQ(reader.birth.text(), QStringLiteral("05/03/1980"));
    EXPECT_TRUE(reader.exposed.isChecked());
    // Key 3 reaches the look-up, which shows the code "03" of its row and has the description
    // ready in its columns.
    EXPECT_EQ(reader.documentBox.text(), QStringLiteral("03"));
    EXPECT_EQ(reader.document->columns().item(QStringLiteral("Descrizione")).value().toString(), QStringLiteral("Passaporto"));
    // Filling the controls from the row must not count as an edit.
    EXPECT_FALSE(reader.record.changed());

    EXPECT_EQ(reader.record.changedColumns(), QStringList());
    reader.name.setText(QStringLiteral("Anna Maria"));
    EXPECT_TRUE(reader.record.changed());
    reader.record.fields().item(QStringLiteral("Sigla")).setValue(QString());   // set as read: no change
    EXPECT_EQ(reader.record.changedColumns(), QStringList{QStringLiteral("Nome")});
    ASSERT_TRUE(reader.record.Save());
    // Of all the bound and unbound columns just the edited one is written, so a change made
    // elsewhere to another column is not overwritten.
    EXPECT_EQ(reader.record.lastSql(), QStringLiteral("UPDATE main.Soggetto SET [Nome] = ? WHERE [IDSoggetto] = ?"));
    ASSERT_TRUE(reader.record.Save());
    EXPECT_EQ(reader.record.lastSql(), QString());   // nothing changed, nothing run
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nome ") + row).toString(), QStringLiteral("Anna Maria"));
}

TEST_F(BoundRecord, UntouchedRowWithNullsRunsNoStatement)
{
    // Only the surname is given, so a bound column such as Nome is NULL. Its box shows "", and
    // that difference must not be taken for a change, or opening and saving a form would rewrite
    // the row.
    general().Execute(QStringLiteral("INSERT INTO Soggetto (Cognome) VALUES ('Verdi')"));
    ClientForm entry;
    // The id belongs to the latest insert on the connection, so it is fetched before anything else
    // is inserted.
    entry.record.fields().item(QStringLiteral("IDSoggetto")).setValue(general().adoConnection().lastInsertId());
    ASSERT_TRUE(entry.record.Read(false));
    EXPECT_EQ(entry.name.text(), QString());
    EXPECT_FALSE(entry.record.changed());
    ASSERT_TRUE(entry.record.Save());
    EXPECT_EQ(entry.record.lastSql(), QString());
}

// A row not found, or no key to look for: nothing shown, and the record is not saved as a
// new row in its place (it was deleted elsewhere) until AddNew starts a new one.
TEST_F(BoundRecord, MissingRowLeavesEverythingAsItWasAndIsNotMadeAgain)
{
    // The first key has no row, the second is no key at all; both must end the same way.
    for (const KvValue &key : {KvValue(987654), KvValue()}) {
        ClientForm entry;
        entry.surname.setText(QStringLiteral("Bianchi"));
        bool assigned = false;
        QObject::connect(&entry.record, &TableRecord::AssignValueToControl, [&] { assigned = true; });
        entry.record.fields().item(QStringLiteral("IDSoggetto")).setValue(key);
        // The failed read leaves the text in the box and raises no event, so what the operator
        // sees is not replaced by blanks.
        EXPECT_FALSE(entry.record.Read(true));
        EXPECT_EQ(entry.surname.text(), QStringLiteral("Bianchi"));
        EXPECT_FALSE(assigned);

        // The second round would otherwise count the entry of the first.
        ErrorReporter::instance().Clear();
        const int before = scalar(QStringLiteral("SELECT count(*) FROM Soggetto")).toInt();
        // After the failed read Save() runs no statement and reports that the row no longer
        // exists.
        EXPECT_FALSE(entry.record.Save());
        EXPECT_EQ(entry.record.lastSql(), QString());
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Soggetto")).toInt(), before);
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
        EXPECT_TRUE(ErrorReporter::instance().entries().at(0).description.contains(QStringLiteral("non esiste più")));

        // AddNew() lifts the refusal, and the same record now inserts exactly one row.
        entry.record.AddNew();
        entry.surname.setText(QStringLiteral("Bianchi"));
        ASSERT_TRUE(entry.record.Save());
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Soggetto")).toInt(), before + 1);
    }
}

TEST_F(BoundRecord, CacheNameAndNavigatorKeyReachTheRow)
{
    general().Execute(QStringLiteral(
        "INSERT INTO Prestazioni (DataRegistrazione, Descrizione, ImportoEuro) VALUES ('20081231', 'Consulenza', 1234.5)"));
    // Stands for the navigator's current position: a set of fields holding just the key, whose
    // name is found again without regard to case.
    DataFields positioned;
    positioned.Add(QStringLiteral("idprestazione")).setValue(general().adoConnection().lastInsertId());
    // The first function turns a cache name into the table behind it and gives an empty text for
    // other names; the second hands over the fields of the current position.
    TableRecord::setNavigatorLink({[](const QString &name) {
                                       return name == QLatin1String("CachePrestazioni") ? QStringLiteral("Prestazioni") : QString();
                                   },
                                   [&] { return &positioned; }});
    // The link is global and refers to the local fields above. Declared after them, this object is
    // destroyed first and removes the link even when an ASSERT leaves the test early.
    struct Unlink { ~Unlink() { TableRecord::setNavigatorLink({}); } } unlink;

    QWidget form;
    TestTextBox date(QStringLiteral("RegistrazioneDel_T"), &form, ITextBox::Date);
    TestTextBox amount(QStringLiteral("Importo_T"), &form);
    TableRecord record;
    record.setTableName(QStringLiteral("CachePrestazioni"));
    record.fields().item(QStringLiteral("DataRegistrazione")).setControl(&date);
    record.fields().item(QStringLiteral("ImportoEuro")).setControl(&amount);
    // No key was set on the record, so the row can only come from the navigator's position.
    ASSERT_TRUE(record.Read(true));
    EXPECT_EQ(date.text(), QStringLiteral("31/12/2008"));
    // Numbers are shown with a decimal comma, and "99,75" is read back as 99.75.
    EXPECT_EQ(amount.text(), QStringLiteral("1234,5"));

    amount.setText(QStringLiteral("99,75"));
    // Day comes first and leading zeros are optional: "1/2/2009" is stored as 20090201.
    date.setText(QStringLiteral("1/2/2009"));
    ASSERT_TRUE(record.Save());
    const QString row = QStringLiteral(" FROM Prestazioni WHERE IDPrestazione = %1").arg(positioned.item(1).value().toLongLong());
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ImportoEuro") + row).toDouble(), 99.75);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataRegistrazione") + row).toString(), QStringLiteral("20090201"));
}

TEST_F(BoundRecord, FailedWritesAreReportedAndLeaveNoRow)
{
    QWidget form;
    TestTextBox number(QStringLiteral("Numero_T"), &form);
    TableRecord services;
    services.setTableName(QStringLiteral("Prestazioni"));
    services.fields().item(QStringLiteral("NumeroRegistrazione")).setControl(&number);
    services.AddNew();
    // A word in a numeric column has to stop the save before any row is added.
    number.setText(QStringLiteral("dodici"));
    const int before = scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")).toInt();
    EXPECT_FALSE(services.Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")).toInt(), before);

    TableRecord first, second;
    // Both records are prepared with the same name before either is saved, so the second fails on
    // the unique column and not on anything read earlier.
    for (TableRecord *operators : {&first, &second}) {
        operators->setTableName(QStringLiteral("TabellaOperatori"));
        operators->AddNew();
        operators->fields().item(QStringLiteral("Descrizione")).setValue(QStringLiteral("Rossi"));
    }
    ASSERT_TRUE(first.Save());
    EXPECT_FALSE(second.Save());   // the operator's name is unique

    TableRecord gone;
    gone.setTableName(QStringLiteral("TabellaOperatori"));
    gone.fields().item(QStringLiteral("IDOperatore")).setValue(first.fields().item(QStringLiteral("IDOperatore")).value());
    // Read while the row still exists; it is then deleted through the other record, which leaves
    // this one holding a row that is gone.
    ASSERT_TRUE(gone.Read());
    ASSERT_TRUE(first.Delete());
    // A field must be changed, because saving an unchanged record runs no statement and would
    // succeed.
    gone.fields().item(QStringLiteral("Password")).setValue(QStringLiteral("x"));
    EXPECT_FALSE(gone.Save());     // deleted meanwhile
    EXPECT_FALSE(gone.Delete());
    TableRecord fresh;
    fresh.setTableName(QStringLiteral("TabellaOperatori"));
    fresh.AddNew();
    EXPECT_FALSE(fresh.Delete());  // no row read

    const QList<ErrorEntry> &reported = ErrorReporter::instance().entries();
    // Each failure adds one entry, in the order of the calls: the word in the number, the repeated
    // name, the save and the delete of the vanished row, and the delete without a row.
    ASSERT_EQ(reported.size(), 5);
    EXPECT_TRUE(reported.at(0).description.contains(QStringLiteral("NumeroRegistrazione")));
    EXPECT_TRUE(reported.at(1).description.contains(QStringLiteral("Descrizione")));
    for (const ErrorEntry &entry : reported)
        EXPECT_EQ(entry.kind, ErrorEntry::Failure) << qPrintable(entry.description);
    // Nothing of the name is left: the first row was deleted and the second never got in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM TabellaOperatori WHERE Descrizione = 'Rossi'")).toInt(), 0);
}

TEST_F(BoundRecord, ANumberBeyondSixtyFourBitsIsSavedAsAReal)
{
    QWidget form;
    TestTextBox amount(QStringLiteral("Importo_T"), &form);
    TableRecord services;
    services.setTableName(QStringLiteral("Prestazioni"));
    services.fields().item(QStringLiteral("ImportoEuro")).setControl(&amount);
    services.AddNew();
    // Twenty nines exceed the largest 64-bit integer, 9223372036854775807. The value goes in as a
    // real, and the nearest double is exactly 1e20.
    amount.setText(QStringLiteral("99999999999999999999"));
    ASSERT_TRUE(services.Save()) << qPrintable(ErrorReporter::instance().entries().value(0).description);
    // last_insert_rowid() is kept per connection, so this works only because scalar() uses the one
    // the record wrote to.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ImportoEuro FROM Prestazioni WHERE rowid = last_insert_rowid()")).toDouble(), 1e20);
}

TEST_F(BoundRecord, StatementTextsQuoteEveryValue)
{
    // Holds both kinds of quote, a semicolon and a comment mark. It comes back unchanged only if
    // the whole text stays inside its literal.
    const QString hostile = QStringLiteral("O'Neil\"; DROP TABLE Soggetto; --");
    ClientForm entry;
    entry.record.AddNew();
    entry.surname.setText(hostile);
    // Here the values are written into the statement, unlike lastSql() with its question marks, so
    // the text can be run as it stands.
    const QString insert = entry.record.insertStatement();
    EXPECT_FALSE(insert.contains(QStringLiteral("IDSoggetto")));
    general().Execute(insert);
    const qint64 id = general().adoConnection().lastInsertId();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cognome FROM Soggetto WHERE IDSoggetto = %1").arg(id)).toString(), hostile);

    // The select is built from the key field, which has to be set by hand because the insert was
    // run outside the record.
    entry.record.fields().item(QStringLiteral("IDSoggetto")).setValue(id);
    EXPECT_EQ(entry.record.selectText(), QStringLiteral("SELECT * FROM main.Soggetto WHERE [IDSoggetto] = %1").arg(id));
    EXPECT_FALSE(general().OpenRecordset(entry.record.selectText())->eof());
}

TEST_F(BoundRecord, NewRecordSavedAsUpdateWritesEveryColumnOfThatRow)
{
    // Every column checked later gets a value first, so that one left unwritten would show its old
    // content.
    general().Execute(QStringLiteral("INSERT INTO Soggetto (Cognome, Nome, CodiceFiscale, TipoSoggetto) VALUES ('Vecchio', 'Ugo', 'VCCGUO', 2)"));
    const qint64 id = general().adoConnection().lastInsertId();
    const int rows = scalar(QStringLiteral("SELECT count(*) FROM Soggetto")).toInt();
    ClientForm entry;
    entry.record.AddNew();
    entry.surname.setText(QStringLiteral("Nuovo"));
    // The record stays new in its contents, but the next Save() updates the given row instead of
    // inserting one.
    entry.record.SaveAsUpdateOf(id);
    ASSERT_TRUE(entry.record.Save()) << qPrintable(ErrorReporter::instance().entries().value(0).description);
    EXPECT_TRUE(entry.record.lastSql().startsWith(QStringLiteral("UPDATE main.Soggetto SET ")));
    EXPECT_TRUE(entry.record.lastSql().endsWith(QStringLiteral(" WHERE [IDSoggetto] = ?")));
    // The key belongs in the WHERE part and not among the columns being set.
    EXPECT_FALSE(entry.record.lastSql().contains(QStringLiteral("[IDSoggetto] = ?,")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Soggetto")).toInt(), rows);
    // The columns left as a new record has them are written too.
    const QString row = QStringLiteral(" FROM Soggetto WHERE IDSoggetto = %1").arg(id);
    // Nome and CodiceFiscale become empty and TipoSoggetto 0, hence "Nuovo|||0". In SQLite a NULL
    // in the chain would make the whole result NULL, so the empty columns are proved to hold "".
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cognome || '|' || Nome || '|' || CodiceFiscale || '|' || TipoSoggetto") + row).toString(),
              QStringLiteral("Nuovo|||0"));
    EXPECT_EQ(entry.record.fields().item(QStringLiteral("IDSoggetto")).value().toLongLong(), id);
    const QString update = entry.record.lastSql();
    // Puts the record back to its state before the save. Without it the next Save() would find
    // nothing changed and run no statement.
    entry.record.UndoSave();   // as after a rollback: the same update again
    ASSERT_TRUE(entry.record.Save());
    EXPECT_EQ(entry.record.lastSql(), update);

    ASSERT_TRUE(entry.record.Save());
    EXPECT_EQ(entry.record.lastSql(), QString());   // an existing row now: nothing changed, nothing run
    // From here on the record behaves like one that was read, and just the edited column is
    // written.
    entry.name.setText(QStringLiteral("Anna"));
    ASSERT_TRUE(entry.record.Save());
    EXPECT_EQ(entry.record.lastSql(), QStringLiteral("UPDATE main.Soggetto SET [Nome] = ? WHERE [IDSoggetto] = ?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nome") + row).toString(), QStringLiteral("Anna"));

    ClientForm missing;
    missing.record.AddNew();
    // With no row under this key the update must fail with one error, and it must not fall back to
    // an insert.
    missing.record.SaveAsUpdateOf(987654);
    EXPECT_FALSE(missing.record.Save());
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Soggetto")).toInt(), rows);
}

} // namespace
