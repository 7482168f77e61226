/*
 * Runs SQL against a small database file built anew for each test and checks the recordset that
 * comes back: moving, bookmarks, field lookup, types, chunks and writing back. The fixture fills
 * two tables first, and many expectations rest on that data, such as client keys 1 to 3 and the
 * next key 4. Tests that write confirm the result with a separate query on the same connection, so
 * they see the table and not the recordset's own values. Refused calls are recognised by the error
 * number that thrown catches, where 0 means nothing was thrown.
 */
#include "DataFixtures.h"

#include "platform/data/AdoConnection.h"
#include "platform/data/Field.h"
#include "platform/data/Recordset.h"

#include <gtest/gtest.h>

using namespace datatest;

namespace {

class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = folder.file(QStringLiteral("001.mdb"));
        // The keys follow the order of insertion: Mario Rossi 1, Bianchi Srl 2, Luigi Verdi 3. Row
        // 1 has a Null Nota and row 3 an empty one, so tests can tell the two apart. The only row
        // of Legali points at client 2, so the joins below give one row.
        makeDatabase(file, {
            QStringLiteral("CREATE TABLE Clienti (Id INTEGER PRIMARY KEY AUTOINCREMENT, CodiceFiscale VARCHAR(16) COLLATE NOCASE, "
                           "Nome TEXT(60) COLLATE NOCASE, Nota TEXT COLLATE NOCASE, Fido REAL)"),
            QStringLiteral("CREATE TABLE Legali (Id INTEGER PRIMARY KEY AUTOINCREMENT, IdCliente INTEGER, "
                           "CodiceFiscale VARCHAR(16) COLLATE NOCASE, Nome TEXT(60) COLLATE NOCASE)"),
            QStringLiteral("INSERT INTO Clienti (CodiceFiscale, Nome, Nota, Fido) VALUES "
                           "('RSSMRA80A01H501U', 'Mario Rossi', NULL, 1500.5), "
                           "('01234567890', 'Bianchi Srl', 'Agliè è in Piemonte', NULL), "
                           "('VRDLGU75B02F205X', 'Luigi Verdi', '', 0)"),
            QStringLiteral("INSERT INTO Legali (IdCliente, CodiceFiscale, Nome) VALUES (2, 'BNCNNA70C41L219K', 'Anna Bianchi')"),
        });
        connection.Open(QStringLiteral("Data Source=") + file);
    }

    std::shared_ptr<Recordset> open(const QString &sql)
    {
        std::shared_ptr<Recordset> rows = connection.Execute(sql);
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing recordset
        // is reported with its SQL and the null pointer still goes back to the caller.
        EXPECT_NE(rows, nullptr) << sql.toStdString();
        return rows;
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file.
    TempFolder folder;
    QString file;
    AdoConnection connection;
};

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds)
{
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT * FROM Clienti WHERE Id < 0"));
    // Checked again after each call, because a refused move must leave the position as it was.
    auto atBothEnds = [&] {
        EXPECT_TRUE(rows->eof());
        EXPECT_TRUE(rows->bof());
    };
    atBothEnds();
    EXPECT_EQ(rows->recordCount(), 0);
    EXPECT_EQ(thrown([&] { rows->MoveNext(); }).number(), ErrorNumbers::InvalidCall);
    atBothEnds();
    EXPECT_EQ(thrown([&] { rows->MovePrevious(); }).number(), ErrorNumbers::InvalidCall);
    atBothEnds();
    // Unlike MoveNext and MovePrevious, going to the first or last row of an empty result raises
    // no error.
    rows->MoveFirst();
    atBothEnds();
    rows->MoveLast();
    atBothEnds();
    // With no current row there is neither a position to save nor a value to read, though the
    // columns are still known, as the count of 5 shows.
    EXPECT_EQ(thrown([&] { rows->bookmark(); }).number(), ErrorNumbers::InvalidCall);
    EXPECT_EQ(thrown([&] { rows->field(QStringLiteral("Nome")).value(); }).number(), ErrorNumbers::InvalidCall);
    EXPECT_EQ(rows->fields().count(), 5);
}

TEST_F(RecordsetTest, MovesBetweenBothEnds)
{
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id FROM Clienti ORDER BY Id"));
    auto id = [&] { return rows->value(QStringLiteral("Id")).toInt(); };

    EXPECT_FALSE(rows->eof());
    EXPECT_FALSE(rows->bof());
    QList<int> forward;
    for (; !rows->eof(); rows->MoveNext())
        forward << id();
    EXPECT_EQ(forward, (QList<int>{1, 2, 3}));
    // After the last row only eof holds; both ends are true together only for an empty result.
    EXPECT_FALSE(rows->bof());
    EXPECT_EQ(thrown([&] { rows->MoveNext(); }).number(), ErrorNumbers::InvalidCall);
    EXPECT_TRUE(rows->eof());

    // The position after the last row is a place of its own, so one step back lands on row 3 and
    // not on row 2.
    rows->MovePrevious();
    EXPECT_EQ(id(), 3);
    QList<int> backward;
    for (; !rows->bof(); rows->MovePrevious())
        backward << id();
    EXPECT_EQ(backward, (QList<int>{3, 2, 1}));
    EXPECT_FALSE(rows->eof());
    // Past either end, a further move outward is an error, and so is reading a value there.
    EXPECT_EQ(thrown([&] { rows->MovePrevious(); }).number(), ErrorNumbers::InvalidCall);
    EXPECT_EQ(thrown([&] { rows->value(QStringLiteral("Id")); }).number(), ErrorNumbers::InvalidCall);

    // From before the first row, MoveNext comes back to it.
    rows->MoveNext();
    EXPECT_EQ(id(), 1);
    rows->MoveLast();
    EXPECT_EQ(id(), 3);
    rows->MoveFirst();
    EXPECT_EQ(id(), 1);
    // Counting must not move the current row, which is why the id is read once more afterwards.
    EXPECT_EQ(rows->recordCount(), 3);
    EXPECT_EQ(id(), 1);
}

TEST_F(RecordsetTest, BookmarksHoldAcrossALongResult)
{
    constexpr int total = 3500;
    const std::shared_ptr<Recordset> rows = open(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 'riga ' || i AS Testo FROM n").arg(total));
    auto at = [&] { return rows->value(QStringLiteral("i")).toInt(); };

    // Well past the rows read when it opened.
    rows->setBookmark(2500);
    // The query numbers its rows from 1 in order, so the value of i is also the expected bookmark.
    EXPECT_EQ(at(), 2500);
    EXPECT_EQ(rows->value(QStringLiteral("Testo")).toString(), QStringLiteral("riga 2500"));
    rows->MoveNext();
    EXPECT_EQ(rows->bookmark(), 2501);
    // A jump back to a row already passed must work as well as a jump forward.
    rows->setBookmark(7);
    EXPECT_EQ(at(), 7);

    qint64 sum = 0;
    int saved = 0;
    for (rows->MoveFirst(); !rows->eof(); rows->MoveNext()) {
        EXPECT_EQ(rows->bookmark(), at());
        sum += at();
        // Saved halfway through the walk and used after it has reached the end, so a bookmark has
        // to outlive later moves.
        if (at() == 1999)
            saved = rows->bookmark();
    }
    // The sum of 1 to 3500 is 6126750; a row skipped or read twice would change it.
    EXPECT_EQ(sum, qint64(total) * (total + 1) / 2);
    rows->setBookmark(saved);
    EXPECT_EQ(at(), 1999);

    rows->MoveLast();
    EXPECT_EQ(rows->bookmark(), total);
    EXPECT_EQ(rows->recordCount(), total);
    // Valid bookmarks run from 1 to the row count, here 3500, so 0, -1 and 3501 are refused and
    // the last row stays current.
    for (int bad : {0, -1, total + 1}) {
        EXPECT_EQ(thrown([&] { rows->setBookmark(bad); }).number(), ErrorNumbers::InvalidCall) << bad;
        EXPECT_EQ(at(), total);
    }

    // Counting first, then walking back from the end, reads the same rows.
    const std::shared_ptr<Recordset> again = open(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i FROM n").arg(total));
    EXPECT_EQ(again->recordCount(), total);
    again->MoveLast();
    int expected = total;
    for (; !again->bof(); again->MovePrevious())
        EXPECT_EQ(again->field(0).value().toInt(), expected--);
    // Counting down from 3500, this is 0 only if the backward walk met exactly 3500 rows.
    EXPECT_EQ(expected, 0);
}

TEST_F(RecordsetTest, FieldsByNameOrPosition)
{
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id, CodiceFiscale, Nome, Nota, Fido FROM Clienti ORDER BY Id"));
    Fields &fields = rows->fields();
    ASSERT_EQ(fields.count(), 5);
    const QStringList names = {QStringLiteral("Id"), QStringLiteral("CodiceFiscale"), QStringLiteral("Nome"),
                               QStringLiteral("Nota"), QStringLiteral("Fido")};
    for (int i = 0; i < fields.count(); ++i) {
        EXPECT_EQ(fields.item(i).name(), names.at(i));
        // Compares addresses: the upper and lower case spellings must lead to the same Field
        // object, not to an equal copy.
        EXPECT_EQ(&fields.item(names.at(i).toUpper()), &fields.item(i));
        EXPECT_EQ(&fields.item(names.at(i).toLower()), &fields.item(i));
    }
    EXPECT_EQ(rows->value(QStringLiteral("codicefiscale")).toString(), QStringLiteral("RSSMRA80A01H501U"));

    EXPECT_EQ(thrown([&] { fields.item(QStringLiteral("Cognome")); }).number(), ErrorNumbers::InvalidCall);
    EXPECT_FALSE(fields.contains(QStringLiteral("Cognome")));
    EXPECT_TRUE(fields.contains(QStringLiteral("NOTA")));
    // A position outside 0 to 4 raises a different error from an unknown name, so callers can tell
    // the two apart.
    EXPECT_EQ(thrown([&] { fields.item(5); }).number(), ErrorNumbers::OutOfRange);
    EXPECT_EQ(thrown([&] { fields.item(-1); }).number(), ErrorNumbers::OutOfRange);

    // Null stays Null; an empty text is a value.
    EXPECT_TRUE(rows->value(QStringLiteral("Nota")).isNull());
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Fido")).toDouble(), 1500.5);
    rows->MoveNext();
    EXPECT_TRUE(rows->value(QStringLiteral("Fido")).isNull());
    rows->MoveNext();
    // Row 3 was stored with '' in Nota, which must come back as text of length zero and not as
    // Null.
    EXPECT_TRUE(rows->value(QStringLiteral("Nota")).isText());
    EXPECT_TRUE(rows->value(QStringLiteral("Nota")).toString().isEmpty());
}

TEST_F(RecordsetTest, TypeCodesAndSizesOfTheDeclaredTypes)
{
    connection.Execute(QStringLiteral(
        "CREATE TABLE Tipi (V VARCHAR(16), C CHAR(3), T50 TEXT(50), T TEXT, M MEMO, Lt LONGTEXT, "
        "I INTEGER PRIMARY KEY AUTOINCREMENT, L LONG, S SMALLINT, Sh SHORT, Ti TINYINT, By BYTE, "
        "Bo BOOLEAN, Bi BIT, Yn YESNO, D DOUBLE, R REAL, F FLOAT, N NUMERIC, De DECIMAL(10, 2), Cu CURRENCY, "
        "Da DATE, Dt DATETIME)"));
    // One date goes in as a number and the other as text, yet both columns must report type 7: the
    // declaration decides, not the stored value.
    connection.Execute(QStringLiteral(
        "INSERT INTO Tipi VALUES ('a', 'b', 'c', 'd', 'e', 'f', 1, 2, 3, 4, 5, 6, 1, 0, 1, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, "
        "20240131, '20240131')"));

    struct Case
    {
        const char *name;
        int type;
        int size;
    };
    // A length in the declaration matters for text: TEXT(50) gives type 200 and size 50, while
    // plain TEXT gives 201 and size 0. For DECIMAL(10, 2) the figures in brackets are not the
    // size, which stays 8 as for the other floating types.
    const Case cases[] = {
        {"V", 200, 16}, {"C", 200, 3}, {"T50", 200, 50}, {"T", 201, 0}, {"M", 201, 0}, {"Lt", 201, 0},
        {"I", 3, 4}, {"L", 3, 4}, {"S", 2, 2}, {"Sh", 2, 2}, {"Ti", 17, 1}, {"By", 17, 1},
        {"Bo", 11, 2}, {"Bi", 11, 2}, {"Yn", 11, 2},
        {"D", 5, 8}, {"R", 5, 8}, {"F", 5, 8}, {"N", 5, 8}, {"De", 5, 8}, {"Cu", 5, 8},
        {"Da", 7, 8}, {"Dt", 7, 8},
        // Expressions take the type of the first row's value.
        {"EInt", 3, 0}, {"EReal", 5, 0}, {"EText", 200, 0}, {"ENull", 200, 0}, {"ECount", 3, 0}, {"ESum", 5, 0},
    };
    // With the single row above, I + 1 is the integer 2 and D * 2 is the real 3.0, hence types 3
    // and 5. A Null has no type of its own and is reported as 200, like text. All these
    // expressions have size 0, as no declaration stands behind them.
    const std::shared_ptr<Recordset> rows = open(QStringLiteral(
        "SELECT *, I + 1 AS EInt, D * 2 AS EReal, V || C AS EText, NULL AS ENull, "
        "(SELECT count(*) FROM Clienti) AS ECount, (SELECT sum(Fido) FROM Clienti) AS ESum FROM Tipi"));
    for (const Case &c : cases) {
        const Field &field = rows->field(QString::fromLatin1(c.name));
        EXPECT_EQ(field.type(), c.type) << c.name;
        EXPECT_EQ(field.definedSize(), c.size) << c.name;
    }
    // Yes/No columns read as Booleans.
    EXPECT_EQ(rows->value(QStringLiteral("Bo")).variant().typeId(), QMetaType::Bool);
    // The row holds 1 in Bo and 0 in Bi, so both truth values are covered.
    EXPECT_TRUE(rows->value(QStringLiteral("Bo")).toBool());
    EXPECT_FALSE(rows->value(QStringLiteral("Bi")).toBool());

    // Through a view the table's declarations still hold.
    connection.Execute(QStringLiteral("CREATE VIEW VistaTipi AS SELECT V, Bo, D FROM Tipi"));
    const std::shared_ptr<Recordset> viewed = open(QStringLiteral("SELECT * FROM VistaTipi"));
    EXPECT_EQ(viewed->field(0).type(), 200);
    EXPECT_EQ(viewed->field(0).definedSize(), 16);
    EXPECT_EQ(viewed->field(1).type(), 11);
    EXPECT_EQ(viewed->field(2).type(), 5);
}

TEST_F(RecordsetTest, NamesOfQualifiedColumns)
{
    const QString join = QStringLiteral(" FROM Clienti C JOIN Legali L ON L.IdCliente = C.Id");
    struct Case
    {
        // Only the column list; the shared FROM clause, which begins with a space, is added when
        // the query runs.
        QString select;
        QStringList names;
    };
    // A column name that occurs twice takes its table alias in front, so C.Nome and L.Nome keep
    // their prefixes, while C.Nome beside L.CodiceFiscale becomes plain Nome. Square brackets are
    // dropped from the name, and a column given an alias with AS bears just that alias.
    const Case cases[] = {
        {QStringLiteral("SELECT C.CodiceFiscale, L.CodiceFiscale"), {QStringLiteral("C.CodiceFiscale"), QStringLiteral("L.CodiceFiscale")}},
        {QStringLiteral("SELECT DISTINCT [C].[CodiceFiscale], [L].[CodiceFiscale]"),
         {QStringLiteral("C.CodiceFiscale"), QStringLiteral("L.CodiceFiscale")}},
        {QStringLiteral("SELECT C.Nome, L.Nome, C.Nome || ' (' || L.Nome || ')' AS Coppia, Nz(C.Nota, 'x') AS Nota"),
         {QStringLiteral("C.Nome"), QStringLiteral("L.Nome"), QStringLiteral("Coppia"), QStringLiteral("Nota")}},
        {QStringLiteral("SELECT C.Id AS Data_from, C.CodiceFiscale, L.CodiceFiscale"),
         {QStringLiteral("Data_from"), QStringLiteral("C.CodiceFiscale"), QStringLiteral("L.CodiceFiscale")}},
        // Only a repeated name is qualified.
        {QStringLiteral("SELECT C.Nome, L.CodiceFiscale"), {QStringLiteral("Nome"), QStringLiteral("CodiceFiscale")}},
    };
    for (const Case &c : cases) {
        const std::shared_ptr<Recordset> rows = open(c.select + join);
        QStringList names;
        for (int i = 0; i < rows->fields().count(); ++i)
            names << rows->field(i).name();
        EXPECT_EQ(names, c.names) << c.select.toStdString();
    }

    const std::shared_ptr<Recordset> pair = open(QStringLiteral("SELECT C.CodiceFiscale, L.CodiceFiscale") + join);
    // The two codes differ, so reading both shows that each qualified name, in whatever case,
    // reaches its own table's column.
    EXPECT_EQ(pair->value(QStringLiteral("c.codicefiscale")).toString(), QStringLiteral("01234567890"));
    EXPECT_EQ(pair->value(QStringLiteral("L.CODICEFISCALE")).toString(), QStringLiteral("BNCNNA70C41L219K"));

    // A qualified column without alias answers to both spellings.
    const std::shared_ptr<Recordset> single = open(QStringLiteral("SELECT q.Nome, q.Id AS Chiave FROM Clienti q WHERE q.Id = 1"));
    EXPECT_EQ(single->field(0).name(), QStringLiteral("Nome"));
    EXPECT_EQ(&single->field(QStringLiteral("q.Nome")), &single->field(0));
    EXPECT_EQ(&single->field(QStringLiteral("Q.NOME")), &single->field(0));
    EXPECT_EQ(&single->field(QStringLiteral("nome")), &single->field(0));
    EXPECT_EQ(&single->field(QStringLiteral("Chiave")), &single->field(1));
    // Once q.Id is renamed with AS, its former qualified name no longer finds it.
    EXPECT_EQ(thrown([&] { single->field(QStringLiteral("q.Id")); }).number(), ErrorNumbers::InvalidCall);
}

TEST_F(RecordsetTest, ActualSizeAndChunks)
{
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id, Nota, Fido FROM Clienti ORDER BY Id"));
    // The reference is kept while the recordset moves, and reads whichever row is current at the
    // time of the call.
    Field &nota = rows->field(QStringLiteral("Nota"));
    EXPECT_EQ(nota.actualSize(), 0);                       // Null
    EXPECT_TRUE(nota.GetChunk(10).isNull());
    EXPECT_EQ(rows->field(QStringLiteral("Id")).actualSize(), 4);
    EXPECT_EQ(rows->field(QStringLiteral("Fido")).actualSize(), 8);

    rows->MoveNext();
    const QString text = QStringLiteral("Agliè è in Piemonte");
    // Sizes of text count two bytes for each UTF-16 unit: the 19 characters here give 38.
    EXPECT_EQ(nota.actualSize(), 2 * text.size());
    const QStringList expected = {QStringLiteral("Agliè"), QStringLiteral(" è in"), QStringLiteral(" Piem"), QStringLiteral("onte")};
    QStringList pieces;
    // Each call goes on where the last one stopped, and Null marks the end. The argument counts
    // characters, not bytes: 19 characters in steps of 5 give pieces of 5, 5, 5 and 4.
    for (KvValue piece = nota.GetChunk(5); !piece.isNull(); piece = nota.GetChunk(5))
        pieces << piece.toString();
    EXPECT_EQ(pieces, expected);
    EXPECT_TRUE(nota.GetChunk(5).isNull());

    // A row that becomes current again is read from its start.
    rows->MoveNext();
    EXPECT_EQ(nota.actualSize(), 0);                       // ""
    rows->MovePrevious();
    // The earlier loop had read this row to its end, so without a fresh start on returning to it
    // this call would give Null. Asking for more than is left returns what there is.
    EXPECT_EQ(nota.GetChunk(100).toString(), text);
}

TEST_F(RecordsetTest, UpdateWritesTheCurrentRowByItsKey)
{
    // The key is selected under another name, so Update has to recognise it by the table column it
    // comes from and not by the name shown.
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id AS Chiave, Nome, Nota FROM Clienti ORDER BY Id"));
    rows->MoveNext();
    rows->field(QStringLiteral("Nome")).setValue(KvValue(QStringLiteral("Bianchi & Figli Srl")));
    rows->field(QStringLiteral("Nota")).setValue(KvValue::null());
    // The new value can be read from the recordset at once, before Update writes it.
    EXPECT_EQ(rows->value(QStringLiteral("Nome")).toString(), QStringLiteral("Bianchi & Figli Srl"));
    rows->Update();
    EXPECT_EQ(rows->value(QStringLiteral("Nome")).toString(), QStringLiteral("Bianchi & Figli Srl"));

    // The whole column is read, not just row 2, to show that the neighbouring rows were left
    // alone.
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nome FROM Clienti ORDER BY Id")),
              (QStringList{QStringLiteral("Mario Rossi"), QStringLiteral("Bianchi & Figli Srl"), QStringLiteral("Luigi Verdi")}));
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Nota FROM Clienti ORDER BY Id")),
              (QStringList{QStringLiteral("<null>"), QStringLiteral("<null>"), QString()}));
}

TEST_F(RecordsetTest, AppendChunkReplacesThenAppends)
{
    // A memo written in pieces, as the memo routines do, and read back in pieces.
    QString memo;
    // Each line has at least 50 characters, so the text stops just above 20000 and takes five
    // pieces of 4096, the last one shorter.
    for (int i = 0; memo.size() < 20000; ++i)
        memo += QStringLiteral("Riga %1 dell'adeguata verifica: è tutto in ordine.\n").arg(i);

    {
        // The inner block releases this recordset before the memo is read back, so the check below
        // uses a new one that gets its text from the database.
        const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id, Nota FROM Clienti WHERE Id = 2"));
        Field &nota = rows->field(QStringLiteral("Nota"));
        for (int start = 0; start < memo.size(); start += 4096)
            nota.AppendChunk(memo.mid(start, 4096));
        // The row already had a note. The first piece must replace it and the later ones extend
        // it, otherwise the old text would stand before the memo.
        EXPECT_EQ(nota.value().toString(), memo);
        rows->Update();
    }
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id, Nota FROM Clienti WHERE Id = 2"));
    Field &nota = rows->field(QStringLiteral("Nota"));
    EXPECT_EQ(nota.actualSize(), 2 * memo.size());
    QString read;
    for (KvValue piece = nota.GetChunk(4096); !piece.isNull(); piece = nota.GetChunk(4096))
        read += piece.toString();
    EXPECT_EQ(read, memo);

    // The same rule holds after the field has been read in chunks: the first call discards the
    // stored memo, the second adds to the new text, giving "nuova nota".
    nota.AppendChunk(QStringLiteral("nuova "));
    nota.AppendChunk(QStringLiteral("nota"));
    rows->Update();
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT Nota FROM Clienti WHERE Id = 2")).toString(), QStringLiteral("nuova nota"));
}

TEST_F(RecordsetTest, UpdateWithACompositeKeyTouchesOneRow)
{
    connection.Execute(QStringLiteral(
        "CREATE TABLE Deleghe (IdCliente INTEGER, IdLegale INTEGER, Ruolo TEXT, PRIMARY KEY (IdCliente, IdLegale))"));
    connection.Execute(QStringLiteral("INSERT INTO Deleghe VALUES (1, 1, 'titolare'), (1, 2, 'delegato'), (2, 2, 'delegato')"));

    // Both key columns are selected, though apart and in another order than in the key, which must
    // be enough to find the row.
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT IdLegale, Ruolo, IdCliente FROM Deleghe WHERE IdCliente = 1 AND IdLegale = 2"));
    rows->field(QStringLiteral("Ruolo")).setValue(KvValue(QStringLiteral("procuratore")));
    rows->Update();
    // A match on IdCliente alone would also have changed (1, 1), and one on IdLegale alone (2, 2);
    // only (1, 2) may differ.
    EXPECT_EQ(column(connection, QStringLiteral("SELECT Ruolo FROM Deleghe ORDER BY IdCliente, IdLegale")),
              (QStringList{QStringLiteral("titolare"), QStringLiteral("procuratore"), QStringLiteral("delegato")}));

    // Without the whole key the row cannot be found.
    const std::shared_ptr<Recordset> partial = open(QStringLiteral("SELECT IdCliente, Ruolo FROM Deleghe WHERE IdCliente = 2"));
    partial->field(QStringLiteral("Ruolo")).setValue(KvValue(QStringLiteral("x")));
    // Only one row has IdCliente 2, so half the key would happen to find it, but Update must
    // refuse whenever a key column is absent from the query.
    EXPECT_EQ(thrown([&] { partial->Update(); }).number(), ErrorNumbers::InvalidCall);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT Ruolo FROM Deleghe WHERE IdCliente = 2")).toString(), QStringLiteral("delegato"));
}

TEST_F(RecordsetTest, AddNewInsertsAndFillsTheKey)
{
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id, CodiceFiscale, Nome FROM Clienti ORDER BY Id"));
    rows->AddNew();
    // The new row starts blank, and its key stays Null until Update inserts it.
    EXPECT_TRUE(rows->value(QStringLiteral("Id")).isNull());
    rows->field(QStringLiteral("CodiceFiscale")).setValue(KvValue(QStringLiteral("NRELCU90D03H501Y")));
    rows->field(QStringLiteral("Nome")).setValue(KvValue(QStringLiteral("Luca Neri")));
    rows->Update();

    // The three rows of the fixture hold keys 1 to 3, so the insert gets 4. Update puts that key
    // into the current row, and the connection reports the same number through @@identity.
    EXPECT_EQ(rows->value(QStringLiteral("Id")).toInt(), 4);
    EXPECT_EQ(scalar(connection, QStringLiteral("select @@identity")).toInt(), 4);
    // The inserted row joins the open recordset as its last one and stays current.
    EXPECT_EQ(rows->recordCount(), 4);
    EXPECT_EQ(rows->bookmark(), 4);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT Nome FROM Clienti WHERE Id = 4")).toString(), QStringLiteral("Luca Neri"));

    // Then an edit of the new row finds it by the key it got.
    rows->field(QStringLiteral("Nome")).setValue(KvValue(QStringLiteral("Luca Neri Jr")));
    // This second Update must change the row just inserted, not insert another.
    rows->Update();
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT Nome FROM Clienti WHERE Id = 4")).toString(), QStringLiteral("Luca Neri Jr"));
}

TEST_F(RecordsetTest, UpdateRefusesWhatItCannotWriteBack)
{
    struct Case
    {
        QString sql;
        QString field;
        bool readsOneTable;   // then a new row can still be added
    };
    const Case cases[] = {
        {QStringLiteral("SELECT C.Id, C.Nome, L.Id, L.Nome FROM Clienti C JOIN Legali L ON L.IdCliente = C.Id"), QStringLiteral("C.Nome"), false},
        {QStringLiteral("SELECT upper(Nome) AS Nome FROM Clienti WHERE Id = 2"), QStringLiteral("Nome"), false},
        {QStringLiteral("SELECT Nome, Nota FROM Clienti WHERE Id = 2"), QStringLiteral("Nota"), true},   // no key
        {QStringLiteral("SELECT Id, upper(Nome) AS Grande FROM Clienti WHERE Id = 2"), QStringLiteral("Grande"), true},
    };
    for (const Case &c : cases) {
        const std::shared_ptr<Recordset> rows = open(c.sql);
        // Setting the value is accepted even where it cannot be written back; the refusal comes at
        // Update.
        rows->field(c.field).setValue(KvValue(QStringLiteral("cambiato")));
        EXPECT_EQ(thrown([&] { rows->Update(); }).number(), ErrorNumbers::InvalidCall) << c.sql.toStdString();
        // Adding needs a column taken directly from a single table, not a key. The join reads two
        // tables and the query with upper(Nome) alone has no such column, so both refuse, while
        // the last two queries pass and thrown gives 0.
        EXPECT_EQ(thrown([&] { rows->AddNew(); }).number(), c.readsOneTable ? 0 : ErrorNumbers::InvalidCall)
            << c.sql.toStdString();
    }
    // Neither the refused updates nor the rows begun with AddNew and left without an Update may
    // have reached the tables.
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT count(*) FROM Clienti WHERE Nome = 'cambiato' OR Nota = 'cambiato'")).toInt(), 0);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT count(*) FROM Legali WHERE Nome = 'cambiato'")).toInt(), 0);
}

TEST_F(RecordsetTest, ClosingTheConnectionMakesItsRecordsetsUnusable)
{
    const std::shared_ptr<Recordset> rows = open(QStringLiteral("SELECT Id, Nome FROM Clienti ORDER BY Id"));
    // One still reading: more rows than are read when it opens.
    const std::shared_ptr<Recordset> pending = open(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i FROM n"));
    connection.Close();

    auto unusable = [](Recordset &r) {
        EXPECT_EQ(thrown([&] { r.eof(); }).number(), ErrorNumbers::InvalidCall);
        EXPECT_EQ(thrown([&] { r.MoveNext(); }).number(), ErrorNumbers::InvalidCall);
        EXPECT_EQ(thrown([&] { r.MoveLast(); }).number(), ErrorNumbers::InvalidCall);
        EXPECT_EQ(thrown([&] { r.recordCount(); }).number(), ErrorNumbers::InvalidCall);
        // Row 1 exists in every recordset passed here, so the refusal is due to the closing and
        // not to a bad bookmark.
        EXPECT_EQ(thrown([&] { r.setBookmark(1); }).number(), ErrorNumbers::InvalidCall);
        EXPECT_EQ(thrown([&] { r.field(0).value(); }).number(), ErrorNumbers::InvalidCall);
        EXPECT_EQ(thrown([&] { r.field(0).setValue(KvValue(1)); }).number(), ErrorNumbers::InvalidCall);
        EXPECT_EQ(thrown([&] { r.Update(); }).number(), ErrorNumbers::InvalidCall);
    };
    // This one has just three rows and the other 5000, so both a short result and one still being
    // read must stop working.
    unusable(*rows);
    unusable(*pending);

    // Opening the connection again, even on another file, does not bring them back.
    makeDatabase(folder.file(QStringLiteral("002.mdb")),
                 {QStringLiteral("CREATE TABLE Clienti (Id INTEGER PRIMARY KEY, Nome TEXT)"),
                  QStringLiteral("INSERT INTO Clienti VALUES (1, 'altro')")});
    connection.Open(QStringLiteral("Data Source=") + folder.file(QStringLiteral("002.mdb")));
    // The second file has a table and columns of the same names, so a recordset that came back to
    // life could read or write the wrong data.
    unusable(*rows);
    unusable(*pending);
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT Nome FROM Clienti")).toString(), QStringLiteral("altro"));

    // And a recordset closed on its own.
    const std::shared_ptr<Recordset> closed = open(QStringLiteral("SELECT Id FROM Clienti"));
    closed->Close();
    // Here the connection stays open, so closing the recordset must be enough by itself.
    unusable(*closed);
}

} // namespace
