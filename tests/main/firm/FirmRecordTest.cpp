/*
 * Opens the firm record against the databases of a test firm, changes it as a user would, and
 * checks the form, the Studio row and its copy in regarchStudio. The fixture builds the form on
 * its descriptor and base form, fills it with valid data and reads the results back by SQL.
 * Questions and messages pass through a scripted desk, which is installed afresh where a test must
 * see just what a save shows. PIN entries are queued before the button is clicked. Two tests run
 * the same steps in two processes to check that simultaneous work still leaves one row or one
 * copy.
 */
#include "main/common/FormHelpers.h"
#include "main/controls/QXTextBox.h"
#include "main/firm/Studio_C.h"
#include "main/firm/Studio_f.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/ZoomWindow.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/ResizeControl.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/navigator/FormBase.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/UserInput.h"
#include "tests/support/WindowCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QMetaObject>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include "tests/support/InProcesses.h"

namespace {

const QString kCodice = QStringLiteral("RSSMRA80A01H501U");   // Mario Rossi, M, 01/01/1980, Roma

class FirmRecord : public OpenedFirm
{
protected:
    // The form was given a plain pointer to the base form, so it goes first. Both go before the
    // inherited TearDown() runs.
    void TearDown() override
    {
        form.reset();
        base.reset();
        OpenedFirm::TearDown();
    }

    // Builds a new form on each call, as if the user had closed the record and opened it again, so
    // its contents come from the database. The previous form is destroyed, and a reference
    // returned by an earlier call must not be used any more.
    Studio_f &open()
    {
        // The old form still points to the old base form, which is replaced a few lines below, so
        // it has to go before that.
        form.reset();
        descriptor = std::make_unique<Studio_C>();
        descriptor->InitMember();
        base = std::make_unique<FormBase>();
        base->setCaption(descriptor->formName());
        base->setFields(descriptor->fieldsClass());
        form = std::make_unique<Studio_f>();
        // The base form already has its caption and fields here, and Init() comes after it is
        // attached.
        form->setBaseForm(base.get());
        form->Init();
        return *form;
    }
    // A record that passes every check.
    void fill(Studio_f &f)
    {
        // The personal data agree with the tax code. Changing one of them alone, such as Mario to
        // Luigi, is enough to bring the warning about an incoherent code.
        f.QXCodiceFiscale->setText(kCodice);
        f.QXCognome->setText(QStringLiteral("Rossi"));
        f.QXNome->setText(QStringLiteral("Mario"));
        f.QXDataNascita->setText(QStringLiteral("01/01/1980"));
        // The sex is set by its key through the lookup, not as text: key 1 shows as M and is
        // stored as idSesso 1.
        f.controlsManager()->lookUp(QStringLiteral("Sesso")).setValue(1);
        f.QXComuneNascita->setText(QStringLiteral("ROMA"));
        f.QXSiglaProvinciaNascita->setText(QStringLiteral("RM"));
        f.QXPartitaIVA->setText(QStringLiteral("12345678903"));
        f.QXNumeroIscrizioneAlbo->setText(QStringLiteral("A123"));
        f.QXIndirizzoDomicilio->setText(QStringLiteral("Via Appia 1"));
        f.QXComuneDomicilio->setText(QStringLiteral("ROMA"));
        f.QXSiglaProvincia->setText(QStringLiteral("RM"));
        f.QXTelefono->setText(QStringLiteral("06 1234"));
        f.QXNumeroFax->setText(QStringLiteral("06 5678"));
        f.QXIndirizzoPostaElettronica->setText(QStringLiteral("mario@rossi.it"));
        f.QXSediTrattamento->setText(QStringLiteral("Roma"));
        // Key 1 is the kind that the archive copy holds as DCEC, with its description written out.
        f.lookUpTipoSoggetto()->setValue(1);
    }
    // Returns the first column of the first row as text, or an empty string when there is no row.
    // The value is taken before the recordset is closed.
    static QString scalar(const QString &sql)
    {
        auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(sql);
        const QString value = rows->eof() ? QString() : rows->field(0).value().toString();
        rows->Close();
        return value;
    }
    static void execute(const QString &sql) { CommonApplication::instance().databaseManager().mainConnection().Execute(sql); }
    // Invokes LostFocus by name, so what the form does on leaving a box can be tested without a
    // visible window or real keyboard focus.
    static void leave(QXTextBox *box) { QMetaObject::invokeMethod(box, "LostFocus"); }

    std::unique_ptr<Studio_C> descriptor;
    std::unique_ptr<FormBase> base;
    std::unique_ptr<Studio_f> form;
};

// The first open finds no row, makes one and writes its id to the IDStudio setting. The second
// finds that row and must neither add another nor touch the setting.
TEST_F(FirmRecord, OpeningAnEmptyTableMakesTheOneRowOnce)
{
    ASSERT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Studio")), QStringLiteral("0"));
    open();
    // Making the row is silent: no message and no error reaches the user.
    EXPECT_TRUE(desk->shown().isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    const QString id = scalar(QStringLiteral("SELECT IDStudio FROM Studio"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Studio")), QStringLiteral("1"));
    EXPECT_EQ(folder.settings().item(QStringLiteral("IDStudio")).value().toString(), id);
    EXPECT_EQ(form->LblHeaders->text(), QStringLiteral("Anagrafica studio"));
    EXPECT_TRUE(form->Read());

    // With 0 in the setting, a second open that wrote the id would be noticed.
    folder.set(QStringLiteral("IDStudio"), 0);
    open();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Studio")), QStringLiteral("1"));
    // The setting is the form's only when it made the row.
    EXPECT_EQ(folder.settings().item(QStringLiteral("IDStudio")).value().toString(), QStringLiteral("0"));
    // Only a stored 0 clears an option; Null and other values check it, and saving writes 1.
    struct Option
    {
        // The text goes into the UPDATE unquoted, so "NULL" stores a real Null and not a word.
        const char *stored;
        bool checked;
    } options[] = {{"0", false}, {"NULL", true}, {"2", true}, {"1", true}};
    for (const Option &o : options) {
        execute(QStringLiteral("UPDATE Studio SET ConsolidamentoContestuale = %1").arg(QLatin1String(o.stored)));
        open();
        EXPECT_EQ(form->chkConsolidamentoContestuale->isChecked(), o.checked) << o.stored;
    }
    fill(*form);
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ConsolidamentoContestuale FROM Studio")), QStringLiteral("1"));
    // The caption offers to set a PIN because this firm has none; with one it would read "Modifica
    // PIN".
    EXPECT_EQ(form->cmdImpostaPIN->text(), QStringLiteral("Imposta PIN"));
}

// Two workstations open the firm record of a new firm at once, while a third keeps the
// write lock: one firm row.
TEST_F(FirmRecord, TwoWorkstationsOpeningANewFirmsRecordAtOnceMakeOneRow)
{
    // Each process returns its errors joined into one text, so an empty string means that its form
    // opened without any. Both must do so, including the one that finds the row already made.
    const QStringList outcomes = inProcessesBehindLock(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                                       [this](int) -> QString {
        open();
        return errors().join(QStringLiteral(" | "));
    });

    EXPECT_EQ(outcomes, (QStringList{QString(), QString()}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Studio")), QStringLiteral("1"));
}

// Two workstations that logged in before the firm row existed save its record at once:
// one archive copy, named by the firm row.
TEST_F(FirmRecord, TwoWorkstationsSavingANewFirmsRecordAtOnceMakeOneArchiveCopy)
{
    const QStringList outcomes = inProcesses(2, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                             [this](int process) -> QString {
        // Puts the process back to a login made before the firm row existed. An open that finds
        // the row already there leaves this 0 in place, so the copy can't take its name from the
        // setting alone.
        folder.set(QStringLiteral("IDStudio"), 0);
        fill(open());
        // Each process announces its filled form before it waits for the other; waiting first
        // would hold up both. The name 1 - process turns 0 into 1 and 1 into 0, so this meeting
        // works for exactly two processes.
        reachedInProcesses(QStringLiteral("filled%1").arg(process));
        if (!waitInProcesses(QStringLiteral("filled%1").arg(1 - process)))
            return QStringLiteral("the other never filled its form");
        return form->Save() ? QStringLiteral("saved") : errors().join(QStringLiteral(" | "));
    });

    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("saved"), QStringLiteral("saved")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchStudio")), QStringLiteral("1"));
    // The copy must carry the id of the Studio row, whichever process wrote it first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT idCodice FROM regarchStudio")), scalar(QStringLiteral("SELECT IDStudio FROM Studio")));
}

// Follows one record through two saves and a reopening. The first save must create the archive
// copy, the second must change it in place, and the new form must show what the database holds.
TEST_F(FirmRecord, TheSavedRecordIsReadBackWithItsArchiveCopy)
{
    fill(open());
    // The two options are given opposite values, so a save that swapped their columns would show
    // up as 0|1 in place of 1|0.
    form->chkRichiediPin->setChecked(false);
    form->chkConsolidamentoContestuale->setChecked(true);
    ASSERT_TRUE(form->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(desk->pendingAnswers(), 0);
    const QString id = scalar(QStringLiteral("SELECT IDStudio FROM Studio"));
    // Joining the columns checks them in one comparison. In SQL a Null in any of them makes the
    // whole result Null, so a column left unset fails the test too. The date typed as 01/01/1980
    // is stored as 19800101.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataNascita || '|' || idSesso || '|' || idSoggettoSegnalante || '|' || "
                                    "ConsolidamentoContestuale || '|' || RichiestaPinSingolarmente || '|' || SediTrattamento FROM Studio")),
              QStringLiteral("19800101|1|1|1|0|Roma"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchStudio")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT idCodice || '|' || CodiceFiscale || '|' || Cognome || '|' || Nome || '|' || "
                                    "NascitaData || '|' || idSesso || '|' || SoggettoSegnalante || '|' || DescrizioneSoggetto "
                                    "|| '|' || Mail || '|' || PartitaIVA FROM regarchStudio")),
              id + QStringLiteral("|RSSMRA80A01H501U|Rossi|Mario|19800101|1|DCEC|Dottore commercialista ed esperto "
                                  "contabile|mario@rossi.it|12345678903"));

    // The next save updates that same copy; a fresh form shows what was saved.
    form->QXTelefono->setText(QStringLiteral("06 9999"));
    // Key 99 must empty the kind and its description in the copy. The expected text ends in two
    // bars with nothing after them, so DCEC from the first save may not stay behind.
    form->lookUpTipoSoggetto()->setValue(99);
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchStudio")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Telefono || '|' || SoggettoSegnalante || '|' || DescrizioneSoggetto FROM regarchStudio")),
              QStringLiteral("06 9999||"));
    open();
    EXPECT_EQ(form->QXCognome->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(form->QXDataNascita->text(), QStringLiteral("01/01/1980"));
    EXPECT_EQ(form->QXSesso->text(), QStringLiteral("M"));
    EXPECT_FALSE(form->chkRichiediPin->isChecked());
    EXPECT_TRUE(form->chkConsolidamentoContestuale->isChecked());
}

// The Studio row and the archive copy are not undone together: when the copy fails, the row stays
// saved. Save() still returns false and the form still counts as changed, so the user can save
// again.
TEST_F(FirmRecord, AFailedArchiveCopyKeepsTheSavedRowAndTheChanges)
{
    fill(open());
    // Renaming the table makes the archive step fail while the main database goes on working.
    CommonApplication::instance().databaseManager().regarchConnection().Execute(
        QStringLiteral("ALTER TABLE regarchStudio RENAME TO regarchStudioAltrove"));
    // The mark is set by hand so that the test can see whether the failed save clears it.
    form->modifiche().bDatiModificati = true;
    EXPECT_FALSE(form->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cognome FROM Studio")), QStringLiteral("Rossi"));
    EXPECT_TRUE(form->modifiche().bDatiModificati);
    EXPECT_EQ(ErrorReporter::instance().entries().last().number, ErrorNumbers::AlreadyReported);
}

// Each case starts from a valid record, changes one thing and saves. Some changes are refused
// outright, while others raise a warning that the user may accept or decline, so the same change
// can appear with both outcomes.
TEST_F(FirmRecord, TheChecksDecideWhatIsSaved)
{
    const QString notPrincipal = QStringLiteral("Operazione consentita solo all'utente Professionista");
    const QString incoherent = QStringLiteral("Il Codice fiscale potrebbe non essere coerente con le informazioni fornite.");
    struct Case
    {
        const char *what;
        // Runs after the form has been filled, so it has the last word on the field it changes.
        std::function<void(Studio_f &)> change;
        // Here 1 accepts the warning and goes on with the save, and 2 declines it.
        QList<int> answers;   // replies to the questions on the warnings
        bool saved;
        QString shown;        // a text of the errors shown, when any
    } cases[] = {
        {"valid", [](Studio_f &) {}, {}, true, QString()},
        {"another operator", [this](Studio_f &) { setOperator(QStringLiteral("Bianchi")); }, {}, false, notPrincipal},
        {"principal in another case", [this](Studio_f &) { setOperator(QStringLiteral(" PROFESSIONISTA")); }, {}, true, QString()},
        {"incoherent code declined", [](Studio_f &f) { f.QXNome->setText(QStringLiteral("Luigi")); }, {2}, false, incoherent},
        {"incoherent code accepted", [](Studio_f &f) { f.QXNome->setText(QStringLiteral("Luigi")); }, {1}, true, incoherent},
        {"incomplete birth data", [](Studio_f &f) { f.QXComuneNascita->setText(QString()); }, {1}, true, incoherent},
        {"no first name", [](Studio_f &f) { f.QXNome->setText(QString()); }, {}, false, QStringLiteral("Nome Non Inserito!")},
        {"no telephone", [](Studio_f &f) { f.QXTelefono->setText(QString()); }, {1}, true, QString()},
        {"no fax declined", [](Studio_f &f) { f.QXNumeroFax->setText(QString()); }, {2}, false, QString()},
        {"no e-mail declined, named by its caption", [](Studio_f &f) { f.QXIndirizzoPostaElettronica->setText(QString()); }, {2},
         false, QStringLiteral("Indirizzo di posta elettronica Non Inserito!")},
        {"birth date after today",
         [](Studio_f &f) { f.QXDataNascita->setText(QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"))); }, {},
         false, QStringLiteral("La data [Data di nascita]")},
        {"VAT number not numeric", [](Studio_f &f) { f.QXPartitaIVA->setText(QStringLiteral("1234567890A")); }, {}, false,
         QStringLiteral("Il valore del campo Partita IVA deve essere numerico!")},
        {"foreign country with an Italian province", [](Studio_f &f) { f.QXStatoNascita->setText(QStringLiteral("FRANCIA")); },
         {2}, false, QString()},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left another operator behind, and a save by that operator would
        // be refused for the wrong reason.
        setOperator(QStringLiteral("Professionista"));
        fill(open());
        c.change(*form);
        // The marker differs in each round, so finding it in the table proves that this save wrote
        // the row. The second case, for example, is refused with N2 on the form while the table
        // still holds N1 from the first.
        const QString marker = QStringLiteral("N%1").arg(++round);
        form->QXNumeroIscrizioneAlbo->setText(marker);
        // A new desk drops what was shown while the form was opened and filled, so the texts
        // collected below come from the save.
        desk = ScriptedInteraction::install();
        for (int answer : c.answers)
            desk->answer(answer);
        EXPECT_EQ(form->Save(), c.saved) << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT NumeroIscrizioneAlbo FROM Studio")) == marker, c.saved);
        // A leftover answer would mean that an expected question was not asked.
        EXPECT_EQ(desk->pendingAnswers(), 0);
        // A refusal leaves a single error in the reporter, marked as abandoned; the reasons
        // themselves are looked for among the texts on the desk.
        if (!c.saved) {
            ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
            EXPECT_EQ(ErrorReporter::instance().entries().first().number, ErrorNumbers::Abandoned);
        }
        QStringList shown;
        for (const auto &s : desk->shown())
            shown << s.text;
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(c.shown)) << shown.join(QLatin1Char('\n')).toStdString();
        }
        if (c.answers.contains(2)) {
            EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("Operazione non riuscita.")))
                << "a declined warning is no failure";
        }
    }
}

// The refusals of a save are listed, each with its text: no empty line after them.
TEST_F(FirmRecord, ARefusedSaveListsItsReasonsWithNoEmptyLine)
{
    // The principal is set so that the refusal comes from the two empty names and not from the
    // check on the operator.
    setOperator(QStringLiteral("Professionista"));
    fill(open());
    form->QXNome->setText(QString());
    form->QXCognome->setText(QString());
    desk = ScriptedInteraction::install();
    EXPECT_FALSE(form->Save());
    ASSERT_FALSE(desk->shown().isEmpty());
    const auto &list = desk->shown().last();
    EXPECT_EQ(list.kind, QStringLiteral("errors"));
    // The two emptied names must give at least one entry each.
    EXPECT_GE(list.entries.size(), 2);
    for (const ErrorEntry &entry : list.entries)
        EXPECT_FALSE(entry.description.trimmed().isEmpty()) << "an empty \"Errore:\" line";
}

// The proposals work both ways and start when a box is left. A tax code fills in the birth data of
// an empty form, and complete personal data fill in an empty tax code.
TEST_F(FirmRecord, TaxCodeAndPersonalDataProposeEachOther)
{
    Studio_f &f = open();
    f.QXCodiceFiscale->setText(kCodice);
    leave(f.QXCodiceFiscale);
    EXPECT_EQ(f.QXDataNascita->text(), QStringLiteral("01/01/1980"));
    EXPECT_EQ(f.QXSesso->text(), QStringLiteral("M"));
    EXPECT_EQ(f.QXComuneNascita->text().toUpper(), QStringLiteral("ROMA"));
    EXPECT_EQ(f.QXSiglaProvinciaNascita->text(), QStringLiteral("RM"));

    struct Case
    {
        // The rows after the first each spoil one condition. XXX stays although it is no valid
        // code, because a box already filled is not overwritten; ROMA with MI gives no code,
        // because the town and the province disagree.
        const char *what;
        QString sesso, nome, comune, provincia, codice;
        QString expected;   // the tax code after leaving the first name
    } cases[] = {
        {"all data, no code", QStringLiteral("M"), QStringLiteral("Mario"), QStringLiteral("ROMA"), QStringLiteral("RM"), QString(), kCodice},
        {"a code already there", QStringLiteral("M"), QStringLiteral("Mario"), QStringLiteral("ROMA"), QStringLiteral("RM"),
         QStringLiteral("XXX"), QStringLiteral("XXX")},
        {"no first name", QStringLiteral("M"), QString(), QStringLiteral("ROMA"), QStringLiteral("RM"), QString(), QString()},
        {"a blank sex", QStringLiteral(" "), QStringLiteral("Mario"), QStringLiteral("ROMA"), QStringLiteral("RM"), QString(), QString()},
        {"a town of another province", QStringLiteral("M"), QStringLiteral("Mario"), QStringLiteral("ROMA"), QStringLiteral("MI"),
         QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Studio_f &g = open();
        g.QXCognome->setText(QStringLiteral("Rossi"));
        g.QXDataNascita->setText(QStringLiteral("01/01/1980"));
        g.QXSesso->setText(c.sesso);
        g.QXComuneNascita->setText(c.comune);
        g.QXSiglaProvinciaNascita->setText(c.provincia);
        g.QXCodiceFiscale->setText(c.codice);
        // The first name goes in last and its box is the one left, so the other data are in place
        // when the proposal is made.
        g.QXNome->setText(c.nome);
        leave(g.QXNome);
        EXPECT_EQ(g.QXCodiceFiscale->text(), c.expected);
        // A code typed with personal data present proposes nothing back.
        const QString before = g.QXDataNascita->text();
        // This code belongs to other personal data than those on the form, so a proposal made from
        // it would change the birth date.
        g.QXCodiceFiscale->setText(QStringLiteral("BNCLRA85M41F205X"));
        leave(g.QXCodiceFiscale);
        EXPECT_EQ(g.QXDataNascita->text(), before);
    }
}

// Leaving the town fills in the province only where it is empty: MI stays, a blank becomes RM. A
// choice from the search list is stronger and turns MI into RM.
TEST_F(FirmRecord, ABirthProvinceTypedIsKept)
{
    Studio_f &f = open();
    f.QXComuneNascita->setText(QStringLiteral("ROMA"));
    f.lookUpComuneNascita()->Revalidate(false);
    f.QXSiglaProvinciaNascita->setText(QStringLiteral("MI"));
    leave(f.QXComuneNascita);
    EXPECT_EQ(f.QXSiglaProvinciaNascita->text(), QStringLiteral("MI"));
    f.QXSiglaProvinciaNascita->setText(QString());
    leave(f.QXComuneNascita);
    EXPECT_EQ(f.QXSiglaProvinciaNascita->text(), QStringLiteral("RM"));
    // A town picked from the search list replaces the province.
    f.QXSiglaProvinciaNascita->setText(QStringLiteral("MI"));
    // Emitting the signal by hand stands for the end of a search, without opening the window.
    emit f.lookUpComuneNascita()->AfterRaiseZoom();
    EXPECT_EQ(f.QXSiglaProvinciaNascita->text(), QStringLiteral("RM"));
}

// Goes through the life of a PIN: refused to another operator, set for the first time, saved, then
// changed. Answers are queued in the order of the questions, and pinQuestions records which were
// asked.
TEST_F(FirmRecord, OnlyThePrincipalSetsAndChangesThePin)
{
    fill(open());
    setOperator(QStringLiteral("Bianchi"));
    form->cmdImpostaPIN_Click();
    // The operator is checked before anything is asked, so the refusal comes without a single PIN
    // question.
    EXPECT_TRUE(pinQuestions.isEmpty());
    EXPECT_TRUE(form->QXCodicePIN->text().isEmpty());
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_TRUE(desk->shown().last().text.contains(QStringLiteral("Operazione consentita solo all'utente Professionista")));

    // A mismatch leaves the firm without PIN.
    setOperator(QStringLiteral("professionista "));
    // The firm has no PIN yet, so the two entries answer the new code and its confirmation. The
    // operator matches in spite of the small letters and the trailing blank.
    typePin(QStringLiteral("Alfa1"));
    typePin(QStringLiteral("Alfa2"));
    form->cmdImpostaPIN_Click();
    EXPECT_TRUE(form->QXCodicePIN->text().isEmpty());
    EXPECT_EQ(form->cmdImpostaPIN->text(), QStringLiteral("Imposta PIN"));

    typePin(QStringLiteral("Alfa1"));
    typePin(QStringLiteral("Alfa1"));
    form->cmdImpostaPIN_Click();
    // The caption follows the PIN held by the form and changes before anything is saved.
    EXPECT_EQ(form->cmdImpostaPIN->text(), QStringLiteral("Modifica PIN"));
    // Not stored until the form is saved, and then only as its hash.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CodicePIN FROM Studio")).isEmpty());
    ASSERT_TRUE(form->Save()) << errors().join(QLatin1Char('\n')).toStdString();
    const QString stored = scalar(QStringLiteral("SELECT CodicePIN FROM Studio"));
    // The stored text is checked with verify() and not compared with an expected string; the next
    // line makes sure that the PIN itself can't be read in it.
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("Alfa1")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Alfa1")));

    open();
    EXPECT_EQ(form->cmdImpostaPIN->text(), QStringLiteral("Modifica PIN"));
    // Drops the questions of the first setting, so the list compared below holds just the attempts
    // to change the PIN.
    pinQuestions.clear();
    typePin(QStringLiteral("alfa1"));   // another case is another PIN
    form->cmdImpostaPIN_Click();
    EXPECT_EQ(desk->messages().last(), QStringLiteral("Il codice P.I.N. indicato non è corretto"));
    // An entry without a value stands for a question the user cancels; here it ends the change at
    // the current PIN.
    typePin(std::nullopt);
    form->cmdImpostaPIN_Click();
    // The current PIN is right and a new one is given, but its confirmation is cancelled, so Alfa1
    // must remain in force.
    typePin(QStringLiteral("Alfa1"));
    typePin(QStringLiteral("Beta1"));
    typePin(std::nullopt);
    form->cmdImpostaPIN_Click();
    EXPECT_TRUE(PasswordHash::verify(form->QXCodicePIN->text(), QStringLiteral("Alfa1")));
    typePin(QStringLiteral("Alfa1"));
    typePin(QStringLiteral("Beta1"));
    typePin(QStringLiteral("Beta1"));
    form->cmdImpostaPIN_Click();
    EXPECT_TRUE(PasswordHash::verify(form->QXCodicePIN->text(), QStringLiteral("Beta1")));
    // The eight questions belong to four clicks: one for the wrong PIN, one for the cancelled
    // entry, three for the cancelled confirmation and three for the completed change.
    EXPECT_EQ(pinQuestions, (QStringList{QStringLiteral("Inserimento Codice PIN corrente"),
                                         QStringLiteral("Inserimento Codice PIN corrente"),
                                         QStringLiteral("Inserimento Codice PIN corrente"), QStringLiteral("Inserimento Nuovo Codice"),
                                         QStringLiteral("Conferma Codice"),
                                         QStringLiteral("Inserimento Codice PIN corrente"), QStringLiteral("Inserimento Nuovo Codice"),
                                         QStringLiteral("Conferma Codice")}));
    EXPECT_EQ(unexpectedPins, 0);

    // A PIN of blanks is no PIN.
    execute(QStringLiteral("UPDATE Studio SET CodicePIN = '   '"));
    open();
    EXPECT_EQ(form->cmdImpostaPIN->text(), QStringLiteral("Imposta PIN"));
}

} // namespace

namespace {

// The record of a firm whose kind of reporting party is stored: the description shows
// as the form opens, every later time after the first choice.
TEST_F(FirmRecord, KeepsItsDesignWithTheKindsDescriptionAtEverySize)
{
    open();
    fill(*form);
    ASSERT_TRUE(form->Save());
    // The second opening reads the kind from the saved row, so its description is already in the
    // label before the design is taken.
    open();
    ASSERT_EQ(form->lblDescrizioneSoggetto->text(), QStringLiteral("Dottore commercialista ed esperto contabile"));
    // As the navigator opens it: the form's size is its design.
    qobject_cast<ResizeControl *>(form->resizer())->takeDesign();
    form->show();
    QApplication::processEvents();
    const QSize design = form->size();
    // The return to the design size after doubling it catches controls that grow but don't come
    // back to their places.
    for (const QSize &size : {design, design * 2, design}) {
        form->resize(size);
        // The resize has to be handled before the controls are examined, or the check would see
        // the previous layout.
        QApplication::processEvents();
        const QStringList found = WindowCheck::problems(form.get());
        EXPECT_TRUE(found.isEmpty()) << size.width() << " x " << size.height() << ":\n" << qPrintable(found.join(QLatin1Char('\n')));
    }
}

// A kind picked from its list shows its description, as a kind typed does.
TEST_F(FirmRecord, AKindPickedFromTheListShowsItsDescription)
{
    open();
    // The runner takes the place of the user in the search window: it shows the window, types part
    // of a description and picks the row found with Return.
    ZoomWindow::setRunner([](ZoomWindow &window) {
        window.show();
        QApplication::processEvents();
        UserInput::type(window.searchBox(), QStringLiteral("lavoro"));
        UserInput::press(window.searchBox(), Qt::Key_Return);
    });
    form->lookUpTipoSoggetto()->Zoom();
    // The runner is set on the class and not on one window, so it would stay in force for later
    // tests if it were not removed.
    ZoomWindow::setRunner({});
    // The word "lavoro" leads to "Consulente del lavoro", whose code CDL goes into the box while
    // the description goes into the label.
    EXPECT_EQ(form->QXTipoSoggetto->text(), QStringLiteral("CDL"));
    EXPECT_EQ(form->lblDescrizioneSoggetto->text(), QStringLiteral("Consulente del lavoro"));
}

} // namespace
