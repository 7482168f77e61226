/*
 * Checks the duplication of a firm from the outside: the form is driven through its text boxes and
 * Save, and the result is read back from studio.ini, from the copy's database file and from the
 * messages shown to the user. SetUp puts known clients, a service and a detail row into the source
 * firm, so that the expected contents of a copy can be written down exactly. duplicate() leaves
 * its outcome in saved, which the tests weigh against sections() and rows(). The last test kills
 * duplications while they run and examines what the next start makes of them.
 */
#include "main/controls/QXTextBox.h"
#include "main/startup/DuplicaStudio_F.h"
#include "main/startup/MarcaCreazione.h"
#include "platform/common/BoundStatement.h"
#include "platform/components/PasswordHash.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/ConnectionText.h"
#include "shared/system/INIWrapper.h"
#include "tests/main/users/UsersFixtures.h"
#include "tests/support/FirmList.h"
#include "tests/support/KilledRuns.h"

#include <QFileInfo>

namespace {

class FirmDuplication : public CreatedFirm
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the inserts below need the connection that manager()
        // hands out.
        CreatedFirm::SetUp();
        DatabaseConnection &main = manager().mainConnection();
        const QString client = QStringLiteral("INSERT INTO Soggetto (IDSoggetto, Cognome, StatoSoggetto, idSoggettoRegarch) VALUES (?, ?, ?, ?)");
        // The three clients differ in state and in idSoggettoRegarch: 4 with 70, 5 with 71, 1 with
        // none. A copy is expected to hold the states 2, 5 and 1, so of these only state 4
        // changes.
        BoundStatement::execute(main, client, {qint64(11), QStringLiteral("Rossi"), 4, 70});
        BoundStatement::execute(main, client, {qint64(12), QStringLiteral("Bianchi"), 5, 71});
        BoundStatement::execute(main, client, {qint64(13), QStringLiteral("Verdi"), 1, KvValue()});
        BoundStatement::execute(main, QStringLiteral("INSERT INTO Prestazioni (IDPrestazione, NumeroRegistrazione, Descrizione) VALUES (?, ?, ?)"),
                                {qint64(21), 5, QStringLiteral("Consulenza")});
        // Ties service 21 to client 11. Without this row the check that a copy has no detail rows
        // would pass even if they were copied.
        BoundStatement::execute(main, QStringLiteral("INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente) VALUES (?, ?)"),
                                {qint64(21), qint64(11)});
    }
    // The boxes are filled after Init because Init itself writes a proposed name. Running Init at
    // each call also lets one test duplicate twice with the same form.
    void duplicate(const QString &name, const QString &password, const QString &again)
    {
        form.Init();
        form.findChild<QXTextBox *>(QStringLiteral("NomeStudio_T"))->setText(name);
        form.findChild<QXTextBox *>(QStringLiteral("Password_T"))->setText(password);
        form.findChild<QXTextBox *>(QStringLiteral("ConfermaPassword_T"))->setText(again);
        saved = form.Save();
    }
    QStringList sections() const
    {
        INIWrapper ini;
        ini.setFilename(folder.studioIni());
        return ini.ReadSections();
    }
    // Opens the file on a connection of its own, so that a copy can be read without logging in to
    // it. Each row becomes one text with bars between the values, such as "21|5|Consulenza", and
    // the order is that of the query.
    QStringList rows(const QString &file, const QString &sql)
    {
        AdoConnection connection;
        connection.Open(ConnectionText::forFile(file));
        QStringList result;
        // The recordset belongs to the loop and is released at its end, before the connection is
        // closed.
        for (auto read = connection.Execute(sql); !read->eof(); read->MoveNext()) {
            QStringList values;
            for (int i = 0; i < read->fields().count(); ++i)
                values << read->field(i).value().toString();
            result << values.join(QLatin1Char('|'));
        }
        connection.Close();
        return result;
    }

    // Constructed with the fixture, hence before SetUp has run; whatever depends on the firm has
    // to wait for Init.
    DuplicaStudio_F form;
    bool saved = false;
};

TEST_F(FirmDuplication, ProposesTheNameButNoPassword)
{
    form.Init();
    EXPECT_EQ(form.findChild<QXTextBox *>(QStringLiteral("NomeStudio_T"))->text(), QStringLiteral("Studio Alfa1"));
    EXPECT_TRUE(form.findChild<QXTextBox *>(QStringLiteral("Password_T"))->text().isEmpty());
    EXPECT_TRUE(form.findChild<QXTextBox *>(QStringLiteral("ConfermaPassword_T"))->text().isEmpty());
}

TEST_F(FirmDuplication, MakesANewFirmWithTheClientsTheServicesAndTheNewPassword)
{
    // The name loses its outer blanks. The two passwords differ only in outer blanks and are still
    // accepted as equal.
    duplicate(QStringLiteral("  Studio Beta "), QStringLiteral("nuova"), QStringLiteral(" nuova "));
    ASSERT_TRUE(saved) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sections(), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    INIWrapper ini;
    ini.setFilename(folder.studioIni());
    EXPECT_EQ(ini.ReadValue(QStringLiteral("002"), QStringLiteral("Nome")), QStringLiteral("Studio Beta"));
    EXPECT_TRUE(desk->messages().last().startsWith(QStringLiteral("Procedura conclusa con successo!")));

    const QString copy = mainFile(QStringLiteral("002"));
    // IS NULL yields 1, so the last column shows that clients 11 and 12 lost the values 70 and 71
    // in the copy.
    EXPECT_EQ(rows(copy, QStringLiteral("SELECT IDSoggetto, Cognome, StatoSoggetto, idSoggettoRegarch IS NULL FROM Soggetto ORDER BY IDSoggetto")),
              (QStringList{QStringLiteral("11|Rossi|2|1"), QStringLiteral("12|Bianchi|5|1"), QStringLiteral("13|Verdi|1|1")}));
    EXPECT_EQ(rows(copy, QStringLiteral("SELECT IDPrestazione, NumeroRegistrazione, Descrizione FROM Prestazioni")),
              QStringList{QStringLiteral("21|5|Consulenza")});
    EXPECT_TRUE(rows(copy, QStringLiteral("SELECT * FROM DettaglioPrestazioni")).isEmpty());
    const QStringList users = rows(copy, QStringLiteral("SELECT Descrizione, Password FROM TabellaOperatori"));
    // Has to stop the test on a mismatch, because first() must not be called on an empty list.
    ASSERT_EQ(users.size(), 1);
    EXPECT_TRUE(users.first().startsWith(QStringLiteral("Professionista|")));
    // section() from index 1 takes all that follows the first bar, so a hash that held bars itself
    // would still arrive whole.
    EXPECT_TRUE(PasswordHash::verify(users.first().section(QLatin1Char('|'), 1), QStringLiteral(" nuova ")))
        << "the confirmation as typed";

    // An empty password is allowed when both boxes are empty, and the second copy gets the next
    // number, 003.
    duplicate(QStringLiteral("Studio Gamma"), QString(), QString());
    EXPECT_TRUE(saved);
    EXPECT_EQ(sections().last(), QStringLiteral("003"));
}

// The password is hashed as typed, whatever its characters; a name the firm list cannot
// keep is refused before anything is made.
TEST_F(FirmDuplication, ThePasswordKeepsEveryCharacterAndTheNameMustFitTheFirmList)
{
    const QString password = QString::fromUtf8("Żółć 🙂");
    // Of the four special letters only ó is missing from the message, because Western Latin has
    // it; Ż, ł and ć are listed.
    duplicate(QString::fromUtf8("Studio Żółć"), password, password);
    EXPECT_FALSE(saved);
    EXPECT_EQ(desk->messages().last(), QString::fromUtf8("Il nome dello studio contiene caratteri che il file studio.ini non può "
                                                         "conservare: Ż, ł, ć. Usare lettere, cifre e segni dell'alfabeto "
                                                         "latino occidentale."));
    EXPECT_EQ(sections(), QStringList{QStringLiteral("001")});

    duplicate(QStringLiteral("Studio Beta"), password, password);
    ASSERT_TRUE(saved) << errors().join(QLatin1Char('\n')).toStdString();
    const QStringList users = rows(mainFile(QStringLiteral("002")), QStringLiteral("SELECT Password FROM TabellaOperatori"));
    ASSERT_EQ(users.size(), 1);
    EXPECT_TRUE(PasswordHash::verify(users.first(), password));
    // This is the password with ? for what Western Latin lacks. It would verify if the text were
    // narrowed to that alphabet before hashing, and then different passwords could open the same
    // firm.
    EXPECT_FALSE(PasswordHash::verify(users.first(), QString::fromUtf8("?ó?? ?")));
}

TEST_F(FirmDuplication, PasswordsThatDifferAreRefused)
{
    // Capitals count in the comparison, unlike the outer blanks.
    duplicate(QStringLiteral("Studio Beta"), QStringLiteral("nuova"), QStringLiteral("Nuova"));
    EXPECT_FALSE(saved);
    EXPECT_EQ(desk->messages().last(), QStringLiteral("La password non corrisponde, verificarne l'inserimento."));
    EXPECT_EQ(sections(), QStringList{QStringLiteral("001")});
}

TEST_F(FirmDuplication, ACopyThatFailsHalfWayLeavesNoNewFirm)
{
    // The services cannot be read, after the clients were copied.
    manager().mainConnection().Execute(QStringLiteral("DROP TABLE Prestazioni"));
    duplicate(QStringLiteral("Studio Beta"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(errors().isEmpty());
    EXPECT_EQ(desk->messages().last(), QStringLiteral("La duplicazione dello studio non è riuscita: nessuno studio è stato aggiunto."));
    EXPECT_EQ(sections(), QStringList{QStringLiteral("001")});
    // The firm list alone would not reveal a half-made folder, so the disk is checked as well.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("002"))));
}

} // namespace

namespace {

// Duplications killed at random moments, each followed by a start: the firm list names
// only whole copies, with the clients and the services, and no folder stays unlisted.
TEST_F(FirmDuplication, KilledDuplicationsLeaveOnlyWholeCopiesAfterTheStart)
{
    const QString database = folder.path();
    const int killed = killedRuns(
        15, 400, database,
        [&](const QString &parent) {
            // This process's own firm 001 stands for the one logged in; the copy goes to the
            // folder of the test's first run, and is of that folder's firm 001.
            folder.set(QStringLiteral("PathDatabase"), parent);
            duplicate(QStringLiteral("Studio Copia"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        },
        [&](int round) {
            // The order matters: first the wait for the locks, then the completion that a start
            // performs, and only then the look at the list. Examined earlier, the leftovers of a
            // killed run would count as faults.
            waitForEmptyLocks(database);
            MarcaCreazione::CompletaInterrotte(database);
            EXPECT_EQ(firmListFaults(database), QStringList()) << "round " << round;
            for (const QString &code : sections())
                if (code != QLatin1String("001")) {
                    // UNION ALL keeps both counts even when they are equal; a plain UNION would
                    // merge 1 and 1 into one row. The values 3 and 1 are the clients and the
                    // service from SetUp.
                    EXPECT_EQ(rows(mainFile(code), QStringLiteral("SELECT count(*) FROM Soggetto UNION ALL SELECT count(*) FROM Prestazioni")),
                              (QStringList{QStringLiteral("3"), QStringLiteral("1")}))
                        << "round " << round << ", firm " << qPrintable(code);
                }
        });
    // Runs that end before they are killed prove nothing about interruption, so a minimum of real
    // kills is required.
    EXPECT_GE(killed, 6);
}

} // namespace
