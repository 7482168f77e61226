/*
 * Tests how users are added, renamed, given a new password and deleted, and how the password
 * dialog judges its boxes. The Users tests work on the database of a created firm: form() prepares
 * the form, dialogAnswers() arranges the replies before a call that opens the dialog, and row()
 * and count() read back what was stored. The PasswordDialog tests need no firm; they fill the
 * dialog directly, call Ok_Click or send a key, and look at Conferma, PasswordCorrente and the
 * recorded messages. Users are saved with a hash, so the tests compare passwords through
 * PasswordHash::verify.
 */
#include "main/common/FormHelpers.h"
#include "main/controls/QXTextBox.h"
#include "main/users/Operatori_C.h"
#include "main/users/Operatori_F.h"
#include "main/users/frmRichiestaPassword.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include "platform/common/BoundStatement.h"
#include "platform/components/PasswordHash.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/main/users/UsersFixtures.h"
#include "tests/support/InProcesses.h"

#include <QLineEdit>

namespace {

// An id of 0 means that no such user was found; the tests use it to tell a deleted or missing user
// from a stored one.
struct Row
{
    qint64 id = 0;
    QString hash;
};

// The firm starts with one user, Professionista, which is why the tests expect a count of 2 after
// one successful addition.
class Users : public CreatedFirm
{
protected:
    // The stored user of that name (exact), or an empty row.
    Row row(const QString &name)
    {
        // The name is bound as a parameter, so one with an apostrophe, such as "Segreteria
        // d'Ufficio", needs no escaping.
        auto rows = BoundStatement::open(manager().mainConnection(),
                                         QStringLiteral("SELECT IDOperatore, Password FROM TabellaOperatori WHERE Descrizione = ?"), {name});
        if (rows->eof())
            return {};
        return {rows->value(QStringLiteral("IDOperatore")).toLongLong(), rows->value(QStringLiteral("Password")).toString()};
    }
    int count()
    {
        auto rows = BoundStatement::open(manager().mainConnection(), QStringLiteral("SELECT count(*) AS n FROM TabellaOperatori"), {});
        return rows->value(QStringLiteral("n")).toInt();
    }

    // The form as the navigator opens it: for a new user, or for the stored one of that name.
    std::unique_ptr<Operatori_F> form(const QString &existing = QString())
    {
        // Replaces the base of the previous call. The form holds it by plain pointer, so a form
        // from an earlier form() must not be used once this has run again.
        base = std::make_unique<FormBase>();
        base->setCaption(QStringLiteral("Operatori"));
        auto result = std::make_unique<Operatori_F>();
        result->setBaseForm(base.get());
        result->Init();
        if (!existing.isEmpty()) {
            // The mode and the key are set before Read, which has to find them in the base form to
            // load the stored user. An unknown name would give the key 0.
            base->setMode(FormBase::Existing);
            base->fields()->Add(QStringLiteral("IDOperatore")).setValue(row(existing).id);
            result->Read();
        }
        return result;
    }
    static void type(Operatori_F &form, const QString &name, const QString &password)
    {
        form.findChild<QXTextBox *>(QStringLiteral("Descrizione_T"))->setText(name);
        form.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
    }
    // Answers the password dialog with the texts of its three boxes, then Ok.
    static std::unique_ptr<WhenShown<frmRichiestaPassword>> dialogAnswers(const QString &current, const QString &fresh = QString(),
                                                                          const QString &again = QString())
    {
        // The texts are captured by copy because the handler runs later, when the dialog appears
        // and the arguments of this function are gone. The caller keeps the returned object until
        // then and can read from shown how often the dialog came up.
        return std::make_unique<WhenShown<frmRichiestaPassword>>([=](frmRichiestaPassword &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(current);
            dialog.findChild<QLineEdit *>(QStringLiteral("txtNuovaPassword"))->setText(fresh);
            dialog.findChild<QLineEdit *>(QStringLiteral("txtConfermaNuovaPassword"))->setText(again);
            dialog.Ok_Click();
            // A refused answer leaves the dialog open. Cancelling it lets the call that opened it
            // return; otherwise the test would wait forever.
            if (dialog.isVisible())
                dialog.Annulla_Click();
        });
    }
    // A new user "Segreteria" with the password "abc".
    void addSecretary()
    {
        // Set up before Save, because Save is what opens the dialog.
        auto answers = dialogAnswers(QStringLiteral("abc"));
        auto f = form();
        type(*f, QStringLiteral("Segreteria"), QStringLiteral("abc"));
        // In a helper ASSERT leaves only the helper; the calling test goes on and would fail again
        // at its own checks.
        ASSERT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(answers->shown, 1) << "a new password is asked once more";
    }

    // Owned by the fixture, so that it outlives the forms, which are local to the tests.
    std::unique_ptr<FormBase> base;
};

TEST_F(Users, ANewUserIsStoredWithTheHashOfItsConfirmedPassword)
{
    addSecretary();
    const Row stored = row(QStringLiteral("Segreteria"));
    ASSERT_NE(stored.id, 0);
    EXPECT_TRUE(PasswordHash::verify(stored.hash, QStringLiteral("abc")));
    // Rules out a password stored in the clear.
    EXPECT_NE(stored.hash, QStringLiteral("abc"));
}

TEST_F(Users, ANewUserIsRefusedWithoutPasswordOrWithANameAlreadyTaken)
{
    addSecretary();
    struct Case
    {
        QString name, password, message;
    } cases[] = {
        {QStringLiteral("Contabilità"), QString(), QStringLiteral("Password Non Inserito!")},
        {QStringLiteral("SEGRETERIA"), QStringLiteral("x"), QStringLiteral("La descrizione inserita esiste già negli archivi!")},
        {QStringLiteral(" professionista "), QStringLiteral("x"), QStringLiteral("La descrizione inserita esiste già negli archivi!")},
        {QString(), QStringLiteral("x"), QStringLiteral("Descrizione Non Inserito!")},
        {QString::fromUtf8("Łucja 🙂"), QStringLiteral("x"),
         QString::fromUtf8("Il nome dell'operatore contiene caratteri che la pagina di accesso non può mostrare: Ł, 🙂. Usare "
                           "lettere, cifre e segni dell'alfabeto latino occidentale.")},
    };
    // Names are compared without regard to capitals and outer blanks: "SEGRETERIA" collides with
    // "Segreteria", and " professionista " with the principal. "Contabilità" fails only for its
    // missing password, as à belongs to Western Latin.
    for (const Case &c : cases) {
        auto answers = dialogAnswers(c.password);
        auto f = form();
        type(*f, c.name, c.password);
        EXPECT_FALSE(f->Save()) << c.name.toStdString();
        EXPECT_TRUE(errors().contains(c.message)) << c.name.toStdString() << ": " << errors().join(QLatin1Char('|')).toStdString();
        // The dialog appears whenever a password was typed, even with an empty or refused name.
        // Without a password there is nothing to confirm and it stays away.
        EXPECT_EQ(answers->shown, c.password.isEmpty() ? 0 : 1) << c.name.toStdString();
    }
    // The principal and the secretary: none of the refused users was stored.
    EXPECT_EQ(count(), 2);
}

// Two workstations add a user of one name while a third keeps the write lock: both find the
// name free before they wait, and then save one after the other. The second is refused as
// it would have been had the first saved before.
TEST_F(Users, TwoWorkstationsAddingOneNameAtOnceStoreOne)
{
    // Each process reports its outcome as text, either "saved" or its error messages, so that the
    // parent can compare the results.
    const QStringList outcomes = inProcessesBehindLock(2, mainFile(), regarchFile(), [this](int) -> QString {
        auto answers = dialogAnswers(QStringLiteral("abc"));
        auto f = form();
        type(*f, QStringLiteral("Segreteria"), QStringLiteral("abc"));
        return f->Save() ? QStringLiteral("saved") : errors().join(QStringLiteral(" | "));
    });

    QStringList savers = outcomes;
    // Either process may win, so the outcomes are sorted first. Capital L sorts before small s,
    // which puts the refusal ahead of "saved".
    savers.sort();
    EXPECT_EQ(savers, (QStringList{QStringLiteral("La descrizione inserita esiste già negli archivi!"), QStringLiteral("saved")}));
    EXPECT_EQ(count(), 2);
}

TEST_F(Users, AUserIsRenamedKeepingItsPasswordAndGetsANewOneOnlyThroughTheDialog)
{
    addSecretary();
    {
        auto f = form(QStringLiteral("Segreteria"));
        auto *password = f->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        EXPECT_TRUE(password->isReadOnly());
        EXPECT_TRUE(password->text().isEmpty()) << "the stored hash never reaches the box";
        f->findChild<QXTextBox *>(QStringLiteral("Descrizione_T"))->setText(QStringLiteral("Segreteria d'Ufficio"));
        // No dialog answers are arranged here: a rename alone must save without asking for a
        // password.
        ASSERT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    }
    const Row renamed = row(QStringLiteral("Segreteria d'Ufficio"));
    ASSERT_NE(renamed.id, 0);
    // The old password still verifies under the new name, so the empty password box did not
    // overwrite the hash.
    EXPECT_TRUE(PasswordHash::verify(renamed.hash, QStringLiteral("abc")));

    auto f = form(QStringLiteral("Segreteria d'Ufficio"));
    {
        // Only the capitals of the current password are wrong, which must be enough for a refusal.
        // The new password is valid, so nothing else can cause it.
        auto wrong = dialogAnswers(QStringLiteral("ABC"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        f->cmdPassword_Click();
        EXPECT_EQ(wrong->shown, 1);
    }
    EXPECT_TRUE(desk->messages().contains(
        QStringLiteral("La password introdotta nel campo PASSWORD CORRENTE non corrisponde alla password inserita nell'utente.")));
    EXPECT_FALSE(f->modifiche().bDatiModificati) << "a refused change leaves the form untouched";
    {
        auto right = dialogAnswers(QStringLiteral("abc"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        f->cmdPassword_Click();
    }
    EXPECT_TRUE(f->modifiche().bDatiModificati);
    // The reply is arranged before the call that asks the question. With No, authorizeAbandon
    // returns false and the form has to stay open.
    desk->answer(Interaction::No);
    EXPECT_FALSE(f->authorizeAbandon()) << "closing now would lose the new password";
    EXPECT_TRUE(PasswordHash::verify(row(QStringLiteral("Segreteria d'Ufficio")).hash, QStringLiteral("abc")))
        << "nothing is written before the save";
    ASSERT_TRUE(f->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(PasswordHash::verify(row(QStringLiteral("Segreteria d'Ufficio")).hash, QStringLiteral("nuova")));
}

TEST_F(Users, ThePrincipalIsNeitherRenamedNorDeleted)
{
    auto f = form(QStringLiteral("Professionista"));
    f->findChild<QXTextBox *>(QStringLiteral("Descrizione_T"))->setText(QStringLiteral("Titolare"));
    EXPECT_FALSE(f->Save());
    EXPECT_TRUE(errors().contains(QStringLiteral("Non è possibile modificare il nome dell'utente Professionista")));

    Operatori_C list;
    list.InitMember();
    // Both spellings go with the same id. The second shows that capitals and outer blanks do not
    // get the principal past the check.
    for (const QString &shown : {QStringLiteral("Professionista"), QStringLiteral(" PROFESSIONISTA ")}) {
        list.fieldsClass()->item(QStringLiteral("IDOperatore")).setValue(row(QStringLiteral("Professionista")).id);
        list.fieldsClass()->item(QStringLiteral("Descrizione")).setValue(shown);
        // True does not mean deleted: DeleteCommand returns it for a refusal too. The message and
        // the row that is still there are the real evidence.
        EXPECT_TRUE(list.DeleteCommand());
        EXPECT_EQ(desk->messages().last(), QStringLiteral("Non è possibile eliminare l'utente Professionista"));
    }
    EXPECT_NE(row(QStringLiteral("Professionista")).id, 0);
}

TEST_F(Users, OnlyThePrincipalManagesTheUsers)
{
    addSecretary();
    Operatori_C list;
    list.InitMember();
    const qint64 secretary = row(QStringLiteral("Segreteria")).id;

    // The second name merely begins like the principal's, so a comparison of the beginning alone
    // would wrongly let it through.
    for (const QString &logged : {QStringLiteral("Segreteria"), QStringLiteral("Professionista1")}) {
        folder.set(QStringLiteral("Operatore"), logged);
        EXPECT_EQ(list.buttonsVisible(), QStringLiteral("NNNNN"));
        list.fieldsClass()->item(QStringLiteral("IDOperatore")).setValue(secretary);
        list.fieldsClass()->item(QStringLiteral("Descrizione")).setValue(QStringLiteral("Segreteria"));
        // Returns true here as well, although nothing is deleted; the row is looked up after the
        // loop.
        EXPECT_TRUE(list.DeleteCommand());
        auto f = form(QStringLiteral("Segreteria"));
        EXPECT_FALSE(f->Save()) << "the save checks who is logged in, not only the buttons";
    }
    EXPECT_EQ(row(QStringLiteral("Segreteria")).id, secretary);

    folder.set(QStringLiteral("Operatore"), QStringLiteral(" professionista"));
    // The blank and the small initial still count as the principal, for whom the first three
    // letters turn from N to S.
    EXPECT_EQ(list.buttonsVisible(), QStringLiteral("SSSNN")) << "one rule for the principal";
    desk->answer(Interaction::No);
    // The list still holds the secretary's id and name from the last pass of the loop. The
    // deletion asks first: No keeps the row, Yes removes it, and the command returns true both
    // times.
    EXPECT_TRUE(list.DeleteCommand());
    EXPECT_EQ(row(QStringLiteral("Segreteria")).id, secretary);
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(list.DeleteCommand());
    EXPECT_EQ(row(QStringLiteral("Segreteria")).id, 0);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

// One filling of the dialog and its expected end. given is the password the dialog is told about,
// current, fresh and again are what is typed into its three boxes, and message is the single text
// it must show.
struct DialogCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, or GoogleTest rejects the suite.
    const char *name;
    bool change;
    QString given, current, fresh, again;
    bool confirmed;
    QString message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DialogCase. Without it a failure would print the bytes of the structure.
void PrintTo(const DialogCase &c, std::ostream *os)
{
    *os << c.name;
}

class PasswordDialog : public ::testing::TestWithParam<DialogCase>
{
protected:
    // A new desk for each case, so the count of messages starts at zero.
    void SetUp() override { desk = ScriptedInteraction::install(); }
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_P(PasswordDialog, ChecksTheBoxesInOrder)
{
    const DialogCase &c = GetParam();
    frmRichiestaPassword dialog;
    dialog.Modifica = c.change;
    // PasswordCorrente changes meaning with the mode: for a change it goes in as the stored hash,
    // for a confirmation as the plain text just typed in the form.
    dialog.PasswordCorrente = c.change ? PasswordHash::hash(c.given) : c.given;
    // Remembered because Ok_Click may overwrite the field, and a refusal must leave it as it was.
    const QString given = dialog.PasswordCorrente;
    dialog.Init();
    dialog.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(c.current);
    dialog.findChild<QLineEdit *>(QStringLiteral("txtNuovaPassword"))->setText(c.fresh);
    dialog.findChild<QLineEdit *>(QStringLiteral("txtConfermaNuovaPassword"))->setText(c.again);
    dialog.Ok_Click();
    EXPECT_EQ(dialog.Conferma, c.confirmed);
    // Each of these cases shows exactly one message, so the first failing check ends the
    // examination and later ones stay silent.
    ASSERT_EQ(desk->messages().size(), 1);
    EXPECT_EQ(desk->messages().first(), c.message);
    // After success the field holds plain text, even where a hash went in: in SameAsBefore the
    // hash of "abc" goes in and "abc" comes out. The caller has to hash it before storing.
    if (!c.confirmed)
        EXPECT_EQ(dialog.PasswordCorrente, given);
    else
        EXPECT_EQ(dialog.PasswordCorrente, c.change ? c.fresh : c.current);
}

// Several cases break two rules at once to fix the order. In NoNew the confirmation "x" also
// differs from the empty new password, yet the missing password is what gets reported.
// OneBlankStored shows that a blank is a password like others and is not trimmed to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordDialog,
    ::testing::Values(
        DialogCase{"EmptyCurrent", true, "abc", "", "x", "x", false,
                   "E' necessario introdurre la password nell'apposito campo PASSWORD CORRENTE per conferma."},
        DialogCase{"OtherCapitals", true, "abc", "ABC", "x", "x", false,
                   "La password introdotta nel campo PASSWORD CORRENTE non corrisponde alla password inserita nell'utente."},
        DialogCase{"NoNew", true, "abc", "abc", "", "x", false, "La NUOVA PASSWORD deve essere inserita."},
        DialogCase{"NoConfirmation", true, "abc", "abc", "x", "", false,
                   "E' necessario inserire la nuova password sul campo CONFERMA."},
        DialogCase{"ConfirmationInOtherCapitals", true, "abc", "abc", "x", "X", false,
                   "La nuova password introdotta non corrisponde alla password di conferma."},
        DialogCase{"OneBlankStored", true, " ", " ", "  ", "  ", true, "Password modificata correttamente"},
        DialogCase{"SameAsBefore", true, "abc", "abc", "abc", "abc", true, "Password modificata correttamente"},
        DialogCase{"ConfirmationDiffers", false, "abc", "abd", "", "", false,
                   "La password introdotta nel campo PASSWORD CORRENTE non corrisponde alla password inserita nell'utente."}),
    [](const auto &info) { return std::string(info.param.name); });

// Modifica is left as constructed, which gives the confirmation mode. Success is silent here,
// whereas a change ends with a message.
TEST(PasswordDialogConfirmation, ConfirmsTheSameTextSilentlyWithTheLowerBoxesDisabled)
{
    auto desk = ScriptedInteraction::install();
    frmRichiestaPassword dialog;
    dialog.PasswordCorrente = QStringLiteral("abc");
    dialog.Init();
    EXPECT_FALSE(dialog.findChild<QLineEdit *>(QStringLiteral("txtNuovaPassword"))->isEnabled());
    EXPECT_FALSE(dialog.findChild<QLineEdit *>(QStringLiteral("txtConfermaNuovaPassword"))->isEnabled());
    dialog.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("abc"));
    dialog.Ok_Click();
    EXPECT_TRUE(dialog.Conferma);
    EXPECT_TRUE(desk->messages().isEmpty());
}

// Enter in the last box to fill confirms: the one box of a new user's confirmation, the
// confirmation of a new password; in an earlier box it moves on.
TEST(PasswordDialogConfirmation, EnterInTheLastBoxConfirms)
{
    auto desk = ScriptedInteraction::install();
    const struct
    {
        bool change;
        const char *box;
        // The last two cases have the same contents and differ only in the box that receives
        // Enter, so the expected false comes from the position and not from a wrong password.
        bool confirmed;
    } cases[] = {{false, "txtPassword", true}, {true, "txtConfermaNuovaPassword", true}, {true, "txtNuovaPassword", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        frmRichiestaPassword dialog;
        dialog.Modifica = c.change;
        dialog.PasswordCorrente = c.change ? PasswordHash::hash(QStringLiteral("abc")) : QStringLiteral("abc");
        dialog.Init();
        dialog.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("abc"));
        if (c.change) {
            dialog.findChild<QLineEdit *>(QStringLiteral("txtNuovaPassword"))->setText(QStringLiteral("xyz"));
            dialog.findChild<QLineEdit *>(QStringLiteral("txtConfermaNuovaPassword"))->setText(QStringLiteral("xyz"));
        }
        // sendEvent handles the event before it returns, so the event can live on the stack and
        // Conferma can be read straight afterwards.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.findChild<QLineEdit *>(QString::fromLatin1(c.box)), &enter);
        EXPECT_EQ(dialog.Conferma, c.confirmed);
    }
}

} // namespace
