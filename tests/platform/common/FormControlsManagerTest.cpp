/*
 * Drives the check a form runs before saving: validators and look-ups are registered with one
 * manager, and Validate() works through them. Each test sets the text of the boxes, calls
 * Validate() and judges three results: the returned bool, the entries left in the ErrorReporter
 * singleton, and the questions that reached the scripted operator. The argument of Validate()
 * decides whether warnings are put to the operator (false) or only reported (true). Reporter
 * entries outlive a call to Validate(), so a test that counts them over several runs has to clear
 * them in between.
 */
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/Validator.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestTextBox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A form's controls manager with two mandatory fields, a warning rule and a required
// province look-up.
class CheckedForm
{
public:
    // The boxes start blank, so a test that needs a form without faults calls fill() first. The
    // validators are registered in the order in which the tests expect their entries.
    CheckedForm()
    {
        form.setObjectName(QStringLiteral("AnagraficaPF_f"));
        name = add(nameBox, QStringLiteral("Nome"));
        surname = add(surnameBox, QStringLiteral("Cognome"));
        hint = add(hintBox, QStringLiteral("Nota"));
        // The script itself sets the type to 2, which makes the rule a warning, and gives False
        // for a blank box. Name and surname have no script and refuse a blank box.
        hint->setScript(QStringLiteral("Validation.ValidationType = 2\r\nResult = Not Validation.IsBlankField"));
        hint->setMessage(QStringLiteral("La nota è vuota."));
        province->setTextBox(&provinceBox);
        province->setName(QStringLiteral("Provincia Residenza"));
        province->setTableName(QStringLiteral("lckProvince"));
        province->setDisplayField(QStringLiteral("NomeProvincia"));
        // The key column holds the province code, while the operator types the name found in the
        // display field.
        province->columns().Add(QStringLiteral("SiglaProvincia")).setKey(true);
        province->setRequiredType(1);
        province->setRequiredMessage(QStringLiteral("La Provincia non è stata inserita."));
        manager.AddLookUp(province);
    }

    // Builds a validator without a script and registers it. It is returned so that a test can
    // change it later or read its failed() mark. The message follows from the name: "Nome" gives
    // "Nome Non Inserito!".
    std::shared_ptr<Validator> add(TestTextBox &box, const QString &fieldName)
    {
        auto validator = std::make_shared<Validator>();
        validator->setControl(&box);
        validator->setForm(&form);
        validator->setName(fieldName);
        validator->setMessage(fieldName + QStringLiteral(" Non Inserito!"));
        manager.AddValidator(validator);
        return validator;
    }

    // Gives every box a text its rule accepts. "Milano" has to exist as a NomeProvincia in the
    // firm's database, since the look-up checks it there.
    void fill()
    {
        nameBox.setText(QStringLiteral("Anna"));
        surnameBox.setText(QStringLiteral("Rossi"));
        hintBox.setText(QStringLiteral("cliente storico"));
        provinceBox.setText(QStringLiteral("Milano"));
    }

    // The form is declared before the boxes that take it as parent. Members are destroyed in
    // reverse order, so the boxes are gone before the form would delete its children.
    QWidget form;
    TestTextBox nameBox{QStringLiteral("QXNome"), &form}, surnameBox{QStringLiteral("QXCognome"), &form},
        hintBox{QStringLiteral("QXNota"), &form}, provinceBox{QStringLiteral("QXProvinciaResidenza"), &form};
    FormControlsManager manager;
    std::shared_ptr<Validator> name, surname, hint;
    std::shared_ptr<LookUp> province = std::make_shared<LookUp>();
};

// Flattens each entry to "kind|description|source", so that a whole report compares as one list.
// Description and source are filled in by a single arg() call, so a percent sign in the
// description is not taken for a place marker.
QStringList reported()
{
    QStringList texts;
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        texts << QStringLiteral("%1|%2|%3").arg(entry.kind).arg(entry.description, entry.source);
    return texts;
}

// The database is opened once for the suite, while the form and the scripted operator are new for
// each test.
class ControlsManager : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { firm = new FirmDatabase; }
    static void TearDownTestSuite()
    {
        delete firm;
        firm = nullptr;
    }
    static FirmDatabase *firm;
    CheckedForm checked;
    std::shared_ptr<ScriptedInteraction> operatorView = ScriptedInteraction::install();
};
FirmDatabase *ControlsManager::firm = nullptr;

TEST_F(ControlsManager, RefusalsAndWarningsAreReportedWithTheirSource)
{
    checked.fill();
    checked.nameBox.clear();
    checked.hintBox.clear();
    checked.surnameBox.clear();
    // Surname is blank as well, but an inactive validator is neither reported nor marked as
    // failed.
    checked.surname->setActive(false);
    EXPECT_FALSE(checked.manager.Validate(false));
    const QString program = QCoreApplication::applicationName();
    // The source reads program.form.validator. The warning (kind 0) is listed after the refusal
    // (kind 1): a refusal does not end the run before the remaining rules are checked.
    EXPECT_EQ(reported(), (QStringList{QStringLiteral("1|Nome Non Inserito!|%1.AnagraficaPF_f.Nome").arg(program),
                                       QStringLiteral("0|La nota è vuota.|%1.AnagraficaPF_f.Nota").arg(program)}));
    // item() counts from 1, unlike the list that entries() returns.
    EXPECT_EQ(ErrorReporter::instance().item(1).number, ErrorNumbers::UserMessage);
    EXPECT_TRUE(checked.name->failed());
    EXPECT_TRUE(checked.hint->failed());
    EXPECT_FALSE(checked.surname->failed());
    EXPECT_TRUE(operatorView->shown().isEmpty());   // a refusal asks nothing
}

TEST_F(ControlsManager, WarningsAloneAskWhetherToGoOn)
{
    checked.fill();
    checked.hintBox.clear();
    // Reply 1 goes on and makes Validate() true; reply 2 stops it.
    for (int reply : {1, 2}) {
        operatorView->answer(reply);
        EXPECT_EQ(checked.manager.Validate(false), reply == 1);
    }
    ASSERT_EQ(operatorView->shown().size(), 2);
    EXPECT_EQ(operatorView->shown().first().text, QStringLiteral("La nota è vuota."));
    // The No is recorded as the operator's abandonment, so that the save it stops shows no failure.
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().item(1).number, ErrorNumbers::Abandoned);
    // Plays what follows in a save that was stopped: the caller reports AlreadyReported and asks
    // for the errors to be shown. The abandonment recorded before it keeps that from opening a
    // third window.
    ErrorReporter::instance().Report(ErrorNumbers::AlreadyReported, 0, QString(), QStringLiteral("AnagraficaPF_f.Save"));
    ErrorReporter::instance().ShowSaveErrors();
    EXPECT_EQ(operatorView->shown().size(), 2) << "no \"Operazione non riuscita.\" after the No";

    EXPECT_TRUE(checked.manager.Validate(true));   // report only: no question
    EXPECT_EQ(operatorView->shown().size(), 2);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);

    // Without this the entry left by the No would still be counted below.
    ErrorReporter::instance().Clear();
    checked.hintBox.setText(QStringLiteral("cliente storico"));
    EXPECT_TRUE(checked.manager.Validate(false));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(ControlsManager, RequiredLookUpRefusesAnEmptyOrUnknownBox)
{
    checked.fill();
    struct Case { QString text; bool freeText; int requiredType; QString message; bool valid; };
    const QString missing = QStringLiteral("La Provincia non è stata inserita.");
    // The text names the look-up by its name, as no label is set on it here.
    const QString unknown = QStringLiteral("Il valore «Atlantide» di Provincia Residenza non è tra i codici: premere F3 per sceglierlo.");
    // Blanks count as empty even where free text is allowed, and "milano" matches without regard
    // to case. Type 0 lifts the demand for a value but not the demand that a typed value exist;
    // only free text lifts that. An empty required message is replaced by one built from the
    // look-up's name.
    const Case cases[] = {
        {QString(), false, 1, missing, false},
        {QStringLiteral("   "), true, 1, missing, false},
        {QStringLiteral("milano"), false, 1, missing, true},
        {QStringLiteral("Atlantide"), false, 1, unknown, false},
        {QStringLiteral("Atlantide"), true, 1, missing, true},
        {QStringLiteral("Atlantide"), false, 0, unknown, false},   // not required, yet never saved as nothing
        {QString(), false, 1, QString(), false},
        {QString(), false, 0, missing, true},
    };
    for (const Case &c : cases) {
        // Each row expects its own count of 0 or 1, so the entries of the row before must go.
        ErrorReporter::instance().Clear();
        checked.provinceBox.setText(c.text);
        checked.province->setFreeText(c.freeText);
        checked.province->setRequiredType(c.requiredType);
        // For the unknown value the required message is still set, which shows that the look-up
        // chooses the other text by itself.
        checked.province->setRequiredMessage(c.message == unknown ? missing : c.message);
        EXPECT_EQ(checked.manager.Validate(false), c.valid) << qPrintable(c.text) << c.requiredType;
        EXPECT_EQ(ErrorReporter::instance().errorCount(), c.valid ? 0 : 1) << qPrintable(c.text);
        if (!c.valid) {
            EXPECT_EQ(ErrorReporter::instance().item(1).description,
                      c.message.isEmpty() ? QStringLiteral("Provincia Residenza Non Inserito!") : c.message);
        }
    }

    // Of type 2 the same check is a warning the operator may pass.
    checked.provinceBox.clear();
    // The last row of the table left free text off and the required message set, and this part
    // relies on both.
    checked.province->setRequiredType(2);
    operatorView->answer(1);
    EXPECT_TRUE(checked.manager.Validate(false));
    ASSERT_EQ(operatorView->shown().size(), 1);
    EXPECT_EQ(operatorView->shown().first().entries.first().kind, ErrorEntry::Warning);
    EXPECT_EQ(operatorView->shown().first().text, missing);
}

TEST_F(ControlsManager, FindsByNameAndResetsMarks)
{
    // Names are found without regard to case, and the manager hands back the registered object
    // itself, hence the comparison of addresses.
    EXPECT_EQ(&checked.manager.validator(QStringLiteral("nome")), checked.name.get());
    EXPECT_EQ(&checked.manager.lookUp(QStringLiteral("PROVINCIA RESIDENZA")), checked.province.get());
    // An unknown name or a null pointer has to throw KvError with InvalidCall. ADD_FAILURE catches
    // the call that returns normally, which would otherwise pass unnoticed.
    for (const std::function<void()> &call : std::initializer_list<std::function<void()>>{
             [&] { checked.manager.validator(QStringLiteral("Tipo Documento")); },
             [&] { checked.manager.lookUp(QStringLiteral("Comune")); },
             [&] { checked.manager.ResetValidator(QStringLiteral("Tipo Documento")); },
             [&] { checked.manager.AddValidator(nullptr); },
             [&] { checked.manager.AddLookUp(nullptr); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const KvError &error) {
            EXPECT_EQ(error.number(), ErrorNumbers::InvalidCall);
        }
    }

    // A run that only reports still sets the failed() marks, which the resets below then take
    // away.
    EXPECT_FALSE(checked.manager.Validate(true));   // everything blank
    EXPECT_TRUE(checked.name->failed());
    EXPECT_TRUE(checked.province->failed());
    // Clears the mark of one validator and leaves the others; Reset() clears validators and
    // look-ups alike.
    checked.manager.ResetValidator(QStringLiteral("NOME"));
    EXPECT_FALSE(checked.name->failed());
    EXPECT_TRUE(checked.surname->failed());
    checked.manager.Reset();
    EXPECT_FALSE(checked.surname->failed());
    EXPECT_FALSE(checked.province->failed());
}

TEST_F(ControlsManager, ScriptFaultRefusesAndSaysWhy)
{
    checked.fill();
    // The IF is never closed. As the form is filled, the script fault alone can cause the refusal,
    // and it counts as a failure rather than a warning.
    checked.hint->setScript(QStringLiteral("IF {QXNota.text} <> \"\" THEN\r\n Result = True"));
    EXPECT_FALSE(checked.manager.Validate(true));
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().item(1).kind, ErrorEntry::Failure);
    EXPECT_TRUE(ErrorReporter::instance().item(1).description.contains(QStringLiteral("manca END IF")));
}

} // namespace
