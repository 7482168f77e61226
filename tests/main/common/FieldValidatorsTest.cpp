#include "main/common/FieldValidators.h"
#include "main/common/TaxCode.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/Validator.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestTextBox.h"

#include <QDate>
#include <QWidget>
#include <limits>
#include <gtest/gtest.h>

using namespace ModuloMain;

namespace {

// A client form as its validators see it: the two boxes the scripts read and the two
// public checks they call.
class ClientForm : public QWidget
{
    Q_OBJECT
public:
    ClientForm() { setObjectName(QStringLiteral("AnagraficaPG_f")); }

    Q_INVOKABLE short ControlloCodiceFiscale(const QString &text) { return ModuloCommon::fnVerificaCodiceFiscale(text); }
    Q_INVOKABLE short ControlloPartitaIVA(const QString &text) { return ModuloCommon::fnVerificaPartitaIVA(text); }

    TestTextBox taxCode{QStringLiteral("QXCodiceFiscale"), this};
    TestTextBox vatNumber{QStringLiteral("QXPartitaIVA"), this};
    TestTextBox surname{QStringLiteral("QXCognome"), this};
};

struct Verdict
{
    bool passed;
    int type;
    QString message;
};

Verdict run(const Validator &validator)
{
    const Validator::Outcome outcome = validator.evaluate();
    EXPECT_FALSE(outcome.scriptFailed) << outcome.message.toStdString();
    return {outcome.passed, outcome.validationType, outcome.message};
}

} // namespace

TEST(FieldValidators, MandatoryFieldWithoutScript)
{
    ClientForm form;
    const auto validator = fnCampoObbligatorio(&form.surname, QStringLiteral("Cognome"), &form, QString(), 0, QString());
    EXPECT_EQ(validator->name(), QStringLiteral("Cognome"));
    EXPECT_EQ(validator->message(), QStringLiteral("Cognome Non Inserito!"));
    EXPECT_EQ(validator->validationType(), Validator::Refusal);
    EXPECT_TRUE(validator->active());
    EXPECT_FALSE(validator->immediate());
    EXPECT_EQ(validator->form(), &form);

    form.surname.setText(QStringLiteral("   "));
    const Verdict blank = run(*validator);
    EXPECT_FALSE(blank.passed);
    EXPECT_EQ(blank.message, QStringLiteral("Cognome Non Inserito!"));
    form.surname.setText(QStringLiteral("Rossi"));
    EXPECT_TRUE(run(*validator).passed);
}

TEST(FieldValidators, TaxCodeScriptRunsTheRealCheck)
{
    ClientForm form;
    const auto validator = fnCampoObbligatorio(&form.taxCode, QStringLiteral("Codice Fiscale"), &form, fnScriptCodiceFiscale(), 0,
                                               QString());
    EXPECT_EQ(validator->message(), QStringLiteral("Codice Fiscale Non Inserito!"));
    struct Case
    {
        const char *text;
        bool passed;
        int type;
        const char *message;
    };
    const Case cases[] = {
        {"", false, 1, "Il valore del campo Codice Fiscale è obbligatorio!"},
        {"rssmra85t10h501o", true, 2, "Il valore del campo Codice Fiscale potrebbe essere errato!"},
        {"RSSMRA85T10H50MG", true, 2, "Il valore del campo Codice Fiscale potrebbe essere errato!"},   // homonym
        {"RSSMRA85T10H501X", false, 2, "Il valore del campo Codice Fiscale potrebbe essere errato!"},
        {"RSSMRA85T10H501", false, 2, "Il valore del campo Codice Fiscale potrebbe essere errato!"},
    };
    for (const Case &c : cases) {
        form.taxCode.setText(QString::fromLatin1(c.text));
        const Verdict verdict = run(*validator);
        EXPECT_EQ(verdict.passed, c.passed) << c.text;
        EXPECT_EQ(verdict.type, c.type) << c.text;
        EXPECT_EQ(verdict.message, QString::fromUtf8(c.message)) << c.text;
    }
}

TEST(FieldValidators, VatNumberScriptByKind)
{
    ClientForm form;
    struct Case
    {
        int kind;
        const char *text;
        bool passed;
        int type;
        const char *message;
    };
    const Case cases[] = {
        {1, "12345678903", true, 2, "Il valore del campo Partita IVA potrebbe essere errato!"},
        {1, "12345678901", false, 2, "Il valore del campo Partita IVA potrebbe essere errato!"},
        {1, "1234567890", false, 2, "Il valore del campo Partita IVA potrebbe essere errato!"},   // ten digits
        {1, "1234567890A", false, 1, "Il valore del campo Partita IVA deve essere numerico!"},
        {1, "", false, 1, "Il valore del campo Partita IVA è obbligatorio!"},
        {2, "", false, 2, "Il valore del campo Partita IVA è obbligatorio!"},
    };
    for (const Case &c : cases) {
        const auto validator = fnPartitaIVAErrata(&form.vatNumber, &form, c.kind, QStringLiteral("Partita IVA Errata"));
        EXPECT_EQ(validator->validationType(), c.kind);
        EXPECT_EQ(validator->option(), c.kind);
        form.vatNumber.setText(QString::fromLatin1(c.text));
        const Verdict verdict = run(*validator);
        EXPECT_EQ(verdict.passed, c.passed) << c.text;
        EXPECT_EQ(verdict.type, c.type) << c.text;
        EXPECT_EQ(verdict.message, QString::fromUtf8(c.message)) << c.text;
    }
}

TEST(FieldValidators, VatScriptReadsTheVatBoxWhicheverBoxItIsBoundTo)
{
    ClientForm form;
    // The legal-person form binds a VAT validator to its tax-code box too.
    const auto validator = fnPartitaIVAErrata(&form.taxCode, &form, 1, QStringLiteral("Codice Fiscale Errato"));
    form.taxCode.setText(QStringLiteral("RSSMRA85T10H501O"));
    form.vatNumber.setText(QStringLiteral("12345678903"));
    EXPECT_TRUE(run(*validator).passed);
    form.vatNumber.setText(QStringLiteral("ABC"));
    EXPECT_EQ(run(*validator).message, QStringLiteral("Il valore del campo Partita IVA deve essere numerico!"));
}

TEST(FieldValidators, TheManagerReportsWhatTheScriptsDecide)
{
    ClientForm form;
    FormControlsManager manager;
    manager.AddValidator(fnCampoObbligatorio(&form.taxCode, QStringLiteral("Codice Fiscale"), &form, fnScriptCodiceFiscale(), 0,
                                             QString()));
    manager.AddValidator(fnPartitaIVAErrata(&form.vatNumber, &form, 2, QStringLiteral("Partita IVA Errata")));
    manager.AddValidator(fnCampoObbligatorio(&form.surname, QStringLiteral("Cognome"), &form, QString(), 0, QString()));
    form.taxCode.setText(QStringLiteral("RSSMRA85T10H501X"));
    form.surname.setText(QStringLiteral("Rossi"));

    // Two warnings: the operator is asked whether to go on.
    auto operatorView = ScriptedInteraction::install();
    operatorView->answer(2);
    EXPECT_FALSE(manager.Validate(false));
    ASSERT_EQ(operatorView->shown().size(), 1);
    QStringList reported;
    for (const ErrorEntry &entry : operatorView->shown().first().entries)
        reported << QStringLiteral("%1 %2").arg(entry.kind).arg(entry.description);
    EXPECT_EQ(reported, (QStringList{QStringLiteral("0 Il valore del campo Codice Fiscale potrebbe essere errato!"),
                                     QStringLiteral("0 Il valore del campo Partita IVA è obbligatorio!")}));
    EXPECT_EQ(manager.validator(QStringLiteral("partita iva errata")).name(), QStringLiteral("Partita IVA Errata"));
}

TEST(FieldValidators, ConditionDecidesWhetherTheFieldIsRequired)
{
    ClientForm form;
    const QString condition = QStringLiteral("IF {QXCognome.text} = \"\" THEN Result = False ELSE Result = True");
    const auto validator = fnCampoObbligatorio(&form.taxCode, QStringLiteral("Codice Fiscale"), &form, QString(), 0, condition);
    EXPECT_TRUE(run(*validator).passed);
    form.surname.setText(QStringLiteral("Rossi"));
    EXPECT_FALSE(run(*validator).passed);
}

TEST(FieldValidators, ScriptTextsEndAsTheFormsExpect)
{
    const QStringList taxLines = fnScriptCodiceFiscale().split(QStringLiteral("\r\n"));
    ASSERT_EQ(taxLines.size(), 12);
    EXPECT_EQ(taxLines.last(), QStringLiteral("  END IF"));
    EXPECT_EQ(taxLines.at(8).left(16), QStringLiteral("  ELSE          "));

    const QString vat = fnScriptPartitaIVA(2);
    EXPECT_TRUE(vat.endsWith(QStringLiteral("  END IF\r\n")));
    const QStringList vatLines = vat.split(QStringLiteral("\r\n"));
    ASSERT_EQ(vatLines.size(), 19);   // eighteen lines, each ended
    EXPECT_EQ(vatLines.at(16), QStringLiteral("       Validation.ValidationType = 2"));
}

// The edges of the ranges every form shares.
TEST(FieldValidators, RangesOfNumbersYearsAndDates)
{
    const QDate oggi = QDate::currentDate();
    const QString anno = QString::number(oggi.year());
    const struct
    {
        QString typed;
        bool number, year;
    } cases[] = {
        {QStringLiteral("1"), true, false},           {QStringLiteral(" 42 "), true, false},
        {QStringLiteral("2147483647"), true, false},  {QStringLiteral("2147483648"), false, false},
        {QStringLiteral("0"), false, false},          {QStringLiteral("-5"), false, false},
        {QStringLiteral("+5"), false, false},         {QStringLiteral("1e3"), false, false},
        {QStringLiteral("4,5"), false, false},        {QStringLiteral("\u0663"), false, false},
        {QStringLiteral("2006"), true, true},         {anno, true, true},
        {QString::number(oggi.year() + 1), true, false}, {QStringLiteral("2005"), true, false},
        {QStringLiteral("0209"), true, false},        {QStringLiteral("209"), true, false},
        {QStringLiteral("99999999999999999999"), false, false}, {QString(), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(fnErroreNumero(c.typed, QStringLiteral("Numero")).isEmpty(), c.number);
        EXPECT_EQ(fnErroreAnno(c.typed, QStringLiteral("Anno")).isEmpty(), c.year);
    }
    EXPECT_EQ(fnErroreNumero(QString(), QStringLiteral("Numero")), QStringLiteral("Il campo [Numero] deve essere valorizzato!"));
    EXPECT_EQ(fnTestoAnno(209), QStringLiteral("0209")) << "stored and looked up alike";
    EXPECT_EQ(fnProssimoNumero(-5), 1);
    EXPECT_EQ(fnProssimoNumero(7), 8);
    EXPECT_EQ(fnProssimoNumero(std::numeric_limits<qint64>::max()), NumeroRegistroMassimo + 1);

    const QString shown = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(fnErroreData(oggi.toString(shown), QStringLiteral("Data"), true), QString());
    EXPECT_EQ(fnErroreData(oggi.addDays(1).toString(shown), QStringLiteral("Data"), false),
              QStringLiteral("La data [Data] «%1» non può essere successiva a oggi.").arg(oggi.addDays(1).toString(shown)));
    EXPECT_EQ(fnErroreData(QStringLiteral("01/01/2006"), QStringLiteral("Data"), true), QString());
    EXPECT_EQ(fnErroreData(QStringLiteral("31/12/2005"), QStringLiteral("Data"), false), QString()) << "only a register's date starts in 2006";
    EXPECT_EQ(fnErroreData(QString(), QStringLiteral("Data"), true), QString());

    EXPECT_EQ(fnErroreLunghezza(QString(50, QLatin1Char('x')), QStringLiteral("Cognome"), 50), QString());
    EXPECT_EQ(fnErroreLunghezza(QString(51, QLatin1Char('x')), QStringLiteral("Cognome"), 50),
              QStringLiteral("Il campo [Cognome] è lungo 51 caratteri: ne può contenere al massimo 50."));
}

// A rule in code is a refusal of the form's check like a script's, under its condition.
TEST(FieldValidators, ARuleInCodeRefusesThroughTheManager)
{
    ScriptedInteraction::install();
    ClientForm form;
    FormControlsManager manager;
    manager.AddValidator(fnValidatoreRegola(&form.surname, QStringLiteral("Numero"), &form,
                                            [](const QString &text) { return fnErroreNumero(text, QStringLiteral("Numero")); }));
    form.surname.setText(QStringLiteral("-4"));
    ErrorReporter::instance().Clear();
    EXPECT_FALSE(manager.Validate(true));
    EXPECT_TRUE(manager.validator(QStringLiteral("Numero")).failed());
    form.surname.setText(QStringLiteral("4"));
    EXPECT_TRUE(manager.Validate(true));
    manager.validator(QStringLiteral("Numero")).setCondition(QStringLiteral("result = false"));
    form.surname.setText(QStringLiteral("-4"));
    EXPECT_TRUE(manager.Validate(true)) << "the condition leaves the rule out";
    ErrorReporter::instance().Clear();
}

#include "FieldValidatorsTest.moc"
