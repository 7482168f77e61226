/*
 * Runs the small scripts that decide whether a form field is acceptable and checks their verdicts.
 * A script reads boxes as {name.text}, calls the form's methods through This, and sets Result,
 * ValidationType and ValidationMessage; Validator::evaluate turns that into an Outcome. The tests
 * put a text in a box of a stub form, evaluate, and compare verdict, severity and message, while
 * the stub logs which checks were called and with what. A condition, itself a script, can switch a
 * validator off. The last two tests drive ValidatorScript directly, to probe nesting limits,
 * number ranges and parsing time.
 */
#include "platform/common/Validator.h"
#include "platform/errors/KvError.h"
#include "tests/support/TestTextBox.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One script line: its leading blanks, its text and whether a blank ends it.
QString line(int blanks, const QString &text, bool trailingBlank)
{
    // The blanks are part of what is tested: line(2, "ELSE", true) gives two blanks, ELSE and one
    // more blank, and the parser must ignore them all.
    return QString(blanks, QLatin1Char(' ')) + text + (trailingBlank ? QStringLiteral(" ") : QString());
}

const QString CrLf = QStringLiteral("\r\n");

// Keeps irregularities the parser has to accept: a statement on the same line as ELSE, both
// "Result = False" and "result = false", and no line end after the last END IF, because join puts
// CrLf between the lines only.
QString taxCodeScript()
{
    return QStringList{
        line(11, QStringLiteral("IF Not Validation.IsBlankField THEN"), true),
        line(9, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Codice Fiscale potrebbe essere errato!\""), false),
        line(9, QStringLiteral("Validation.ValidationType = 2"), false),
        line(9, QStringLiteral("IF This.ControlloCodiceFiscale({QXCodiceFiscale.text}) <> 0 THEN"), true),
        line(12, QStringLiteral("Result = False"), true),
        line(9, QStringLiteral("ELSE"), true),
        line(12, QStringLiteral("Result = True"), true),
        line(9, QStringLiteral("END IF"), true),
        line(2, QStringLiteral("ELSE") + QString(10, QLatin1Char(' '))
                    + QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Codice Fiscale è obbligatorio!\""), false),
        line(9, QStringLiteral("Validation.ValidationType = 1"), false),
        line(9, QStringLiteral("result = false"), true),
        line(2, QStringLiteral("END IF"), false),
    }.join(CrLf);
}

// The kind goes into the branch for a blank field alone. The other two refusals have fixed types:
// 1 for a text that is not numeric, 2 for a number that fails the check.
QString vatScript(int kind)
{
    const QStringList lines{
        line(11, QStringLiteral("IF Not Validation.IsBlankField THEN"), true),
        line(9, QStringLiteral("IF IsNumeric({QXPartitaIVA.text}) THEN"), true),
        line(13, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Partita IVA potrebbe essere errato!\""), false),
        line(13, QStringLiteral("Validation.ValidationType = 2"), false),
        line(13, QStringLiteral("IF This.ControlloPartitaIVA({QXPartitaIVA.text}) <> 0 THEN"), true),
        line(17, QStringLiteral("Result = false"), true),
        line(13, QStringLiteral("ELSE"), true),
        line(17, QStringLiteral("Result = true"), true),
        line(13, QStringLiteral("END IF"), true),
        line(9, QStringLiteral("ELSE"), true),
        line(13, QStringLiteral("Validation.ValidationType = 1"), false),
        line(13, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Partita IVA deve essere numerico!\""), false),
        line(13, QStringLiteral("Result = false"), true),
        line(9, QStringLiteral("END IF"), false),
        line(2, QStringLiteral("ELSE"), true),
        line(7, QStringLiteral("Validation.ValidationMessage = \"Il valore del campo Partita IVA è obbligatorio!\""), false),
        line(7, QStringLiteral("Validation.ValidationType = %1").arg(kind), false),
        line(2, QStringLiteral("END IF"), false),
    };
    QString text;
    // Adds a line end after every line, the last included, so this script covers the ending that
    // the tax-code script lacks.
    for (const QString &each : lines)
        text += each + CrLf;
    return text;
}

// Gives a condition whose Result is True when the matching option is chosen. The two variants name
// different options and also differ in trailing blanks and in the case of false.
QString identificationCondition(bool direct)
{
    if (direct)
        return QStringList{QStringLiteral("IF this.optIdentificazioneDiretta.Value = True THEN "), QStringLiteral("     Result = True "),
                           QStringLiteral("ELSE  "), QStringLiteral("     Result = False "), QStringLiteral("END IF")}
            .join(CrLf);
    return QStringList{QStringLiteral("IF this.optIdentificazioneIndiretta.Value = True THEN "), QStringLiteral("     Result = True "),
                       QStringLiteral("ELSE "), QStringLiteral("     Result = false"), QStringLiteral("END IF")}
        .join(CrLf);
}

// A client form as the scripts see it: its boxes, its identification options and its two checks.
class ClientFormStub : public QWidget
{
    Q_OBJECT
public:
    ClientFormStub()
    {
        // Scripts find controls by object name, so these names must match the ones written in the
        // scripts exactly as far as the tests rely on them.
        setObjectName(QStringLiteral("AnagraficaPF_f"));
        direct.setObjectName(QStringLiteral("optIdentificazioneDiretta"));
        indirect.setObjectName(QStringLiteral("optIdentificazioneIndiretta"));
    }

    // 0 for the codes the test calls right, else the code of the right check character.
    Q_INVOKABLE short ControlloCodiceFiscale(const QString &code)
    {
        // Logged before the answer, so a test can prove both that a check ran and that it received
        // the box's text unchanged. A wrong code gives 'X', which is 88 as a short, and the script
        // merely asks whether the answer differs from 0.
        taxCodeChecks << code;
        return rightCodes.contains(code) ? 0 : 'X';
    }
    Q_INVOKABLE short ControlloPartitaIVA(const QString &number)
    {
        vatChecks << number;
        // One number is right; any other gives 1, so 12345678901 is numeric but doubtful.
        return number == QLatin1String("12345678903") ? 0 : 1;
    }

    // Empty until a test fills it, so at first every code counts as wrong.
    QStringList rightCodes;
    QStringList taxCodeChecks, vatChecks;
    TestTextBox taxCode{QStringLiteral("QXCodiceFiscale"), this};
    TestTextBox vat{QStringLiteral("QXPartitaIVA"), this};
    TestTextBox document{QStringLiteral("QXNumeroDocumento"), this};
    TestTextBox source{QStringLiteral("QXInformazioniAcquisiteDa"), this};
    TestTextBox legalForm{QStringLiteral("QXNaturaGiuridica"), this};
    TestTextBox score{QStringLiteral("Punteggio_1"), this};
    // Radio buttons with the same parent exclude each other, so checking one of the two unchecks
    // the other without further code.
    QRadioButton direct{this};
    QRadioButton indirect{this};
};

// A mandatory-field validator as the forms build it.
Validator mandatory(TestTextBox &box, const QString &name, QObject *form, const QString &script = QString(),
                    const QString &condition = QString())
{
    // Works with pointers to the box and the form, so both must outlive the validator that is
    // returned.
    Validator validator;
    validator.setControl(&box);
    validator.setForm(form);
    // The message used when no script supplies one: "Numero Documento" becomes "Numero Documento
    // Non Inserito!".
    validator.setMessage(name + QStringLiteral(" Non Inserito!"));
    validator.setName(name);
    // The starting severity; a script can replace it by setting Validation.ValidationType.
    validator.setValidationType(Validator::Refusal);
    validator.setCondition(condition);
    validator.setScript(script);
    return validator;
}

// Type and message are compared for refusals only, so passing cases fill them with 0 and an empty
// text that nobody looks at.
struct Expected
{
    bool passed;
    int type;
    const char *message;
};

void expectOutcome(const Validator::Outcome &outcome, const Expected &expected, const QString &input)
{
    EXPECT_EQ(outcome.passed, expected.passed) << qPrintable(input) << " " << qPrintable(outcome.message);
    // Checked for passes and refusals alike: a refusal has to come from the script's verdict, not
    // from a script that broke on the way.
    EXPECT_FALSE(outcome.scriptFailed) << qPrintable(outcome.message);
    if (!expected.passed) {
        EXPECT_EQ(outcome.validationType, expected.type) << qPrintable(input);
        // The expected texts hold accented letters such as è, so they are decoded as UTF-8 before
        // the comparison.
        EXPECT_EQ(outcome.message, QString::fromUtf8(expected.message)) << qPrintable(input);
    }
}

class ValidatorScripts : public ::testing::Test
{
protected:
    ClientFormStub form;
};

TEST_F(ValidatorScripts, TaxCodeScriptRunsAsWritten)
{
    form.rightCodes << QStringLiteral("RSSMRA80A01H501U");
    Validator validator = mandatory(form.taxCode, QStringLiteral("Codice Fiscale"), &form, taxCodeScript());
    EXPECT_FALSE(taxCodeScript().endsWith(CrLf));
    const char *required = "Il valore del campo Codice Fiscale è obbligatorio!";
    const char *doubtful = "Il valore del campo Codice Fiscale potrebbe essere errato!";
    struct Case { QString text; Expected expected; };
    // Three blanks count as a blank field just like an empty text, so both take the ELSE branch
    // with type 1. A code ending in U is on the right list and passes; the same code ending in A
    // gets 88 from the check and is refused with type 2.
    const Case cases[] = {
        {QString(), {false, 1, required}},
        {QStringLiteral("   "), {false, 1, required}},
        {QStringLiteral("RSSMRA80A01H501U"), {true, 0, ""}},
        {QStringLiteral("RSSMRA80A01H501A"), {false, 2, doubtful}},
        {QStringLiteral("RSSMRA80A01H501"), {false, 2, doubtful}},
        // What a box holds is data to the script, never script.
        {QStringLiteral("\") <> 0 THEN Result = True '"), {false, 2, doubtful}},
    };
    for (const Case &c : cases) {
        form.taxCode.setText(c.text);
        expectOutcome(validator.evaluate(), c.expected, c.text);
    }
    // Four calls for six cases: the two blank texts never reach the check, and the text that looks
    // like script code arrives as an ordinary argument, character for character.
    EXPECT_EQ(form.taxCodeChecks,
              (QStringList{QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("RSSMRA80A01H501A"), QStringLiteral("RSSMRA80A01H501"),
                           QStringLiteral("\") <> 0 THEN Result = True '")}));
}

TEST_F(ValidatorScripts, VatScriptRunsAsWrittenForBothKinds)
{
    EXPECT_TRUE(vatScript(1).endsWith(CrLf));
    const char *required = "Il valore del campo Partita IVA è obbligatorio!";
    const char *notNumeric = "Il valore del campo Partita IVA deve essere numerico!";
    const char *doubtful = "Il valore del campo Partita IVA potrebbe essere errato!";
    for (int kind : {1, 2}) {
        Validator validator;
        validator.setControl(&form.vat);
        validator.setForm(&form);
        validator.setValidationType(kind);
        validator.setScript(vatScript(kind));
        validator.setName(QStringLiteral("Partita IVA Errata"));
        struct Case { QString text; Expected expected; };
        // Only the blank case follows the kind. With kind 2 an empty text is refused with type 2,
        // while 1234567890A is still refused with type 1, because that branch sets its own.
        const Case cases[] = {
            {QString(), {false, kind, required}},
            {QStringLiteral("1234567890A"), {false, 1, notNumeric}},
            {QStringLiteral("12345678903"), {true, 0, ""}},
            {QStringLiteral("12345678901"), {false, 2, doubtful}},
        };
        // The form is shared by both rounds, so without this the second round would also find the
        // calls of the first.
        form.vatChecks.clear();
        for (const Case &c : cases) {
            form.vat.setText(c.text);
            expectOutcome(validator.evaluate(), c.expected, c.text);
        }
        // The check runs only for a number.
        EXPECT_EQ(form.vatChecks, (QStringList{QStringLiteral("12345678903"), QStringLiteral("12345678901")}));
    }

    // Bound to the tax-code box, the script still tests the VAT box.
    Validator onTaxCode;
    // Validation.IsBlankField looks at the control the validator is bound to, while
    // {QXPartitaIVA.text} names its box outright, so the two can refer to different boxes.
    onTaxCode.setControl(&form.taxCode);
    onTaxCode.setForm(&form);
    onTaxCode.setScript(vatScript(1));
    form.vat.setText(QStringLiteral("12345678903"));
    form.taxCode.setText(QString());
    // Refused with the VAT message although the VAT box holds a right number, because the bound
    // tax-code box is blank.
    expectOutcome(onTaxCode.evaluate(), {false, 1, required}, QStringLiteral("blank tax code"));
    form.taxCode.setText(QStringLiteral("RSSMRA80A01H501U"));
    expectOutcome(onTaxCode.evaluate(), {true, 0, ""}, QStringLiteral("filled tax code"));
}

TEST_F(ValidatorScripts, IdentificationConditionsDecideWhichFieldsAreRequired)
{
    Validator document = mandatory(form.document, QStringLiteral("Numero Documento"), &form, QString(), identificationCondition(true));
    Validator source = mandatory(form.source, QStringLiteral("Informazioni Acquisite Da"), &form, QString(),
                                 identificationCondition(false));
    struct Case { bool direct; bool documentPasses; bool sourcePasses; };
    // Both boxes are empty here, so a validator passes only when its condition switches it off.
    // With the direct option the document is required and fails while the source is excused; with
    // the indirect option it is the reverse.
    const Case cases[] = {{true, false, true}, {false, true, false}};
    for (const Case &c : cases) {
        (c.direct ? form.direct : form.indirect).setChecked(true);
        const Validator::Outcome documentOutcome = document.evaluate();
        EXPECT_EQ(documentOutcome.passed, c.documentPasses) << c.direct;
        EXPECT_EQ(source.evaluate().passed, c.sourcePasses) << c.direct;
        if (!documentOutcome.passed) {
            EXPECT_EQ(documentOutcome.message, QStringLiteral("Numero Documento Non Inserito!"));
        }
    }
    // The condition now holds, and the validator passes because the box is filled, not because it
    // was skipped.
    form.document.setText(QStringLiteral("AB123"));
    form.direct.setChecked(true);
    EXPECT_TRUE(document.evaluate().passed);
}

TEST_F(ValidatorScripts, RuleScriptsOfTheirOwn)
{
    // The script is a single expression with no IF. A blank field makes its first half False, and
    // " di " becomes DI after Trim and UCase, so both are refused.
    Validator legalForm = mandatory(form.legalForm, QStringLiteral("Natura Giuridica"), &form,
                                    QStringLiteral("Result = Not Validation.IsBlankField And UCase(Trim({QXNaturaGiuridica.text})) <> \"DI\""));
    // There is no ELSE, so a blank score leaves Result unset. For 6 the two halves are True and
    // False, which gives False and the script's own message.
    QString scoreScript = QStringList{QStringLiteral("if (not validation.isblankfield) then "),
                                      QStringLiteral("   validation.validationmessage = \"I valori permessi sono tra 1 e 5!\""),
                                      QStringLiteral("   validation.validationtype = 1"),
                                      QStringLiteral("   result = ({%nomecampo%.text} >= 1) and ({%nomecampo%.text} <= 5)"),
                                      QStringLiteral("end if")}
                              .join(CrLf);
    // Fills in the control's name in both places before the validator gets the script; the parser
    // sees an ordinary {Punteggio_1.text}.
    scoreScript.replace(QStringLiteral("%nomecampo%"), QStringLiteral("Punteggio_1"));
    Validator score = mandatory(form.score, QStringLiteral("[Punteggio 1]"), &form, scoreScript);

    struct Case { Validator *validator; TestTextBox *box; QString text; bool passes; };
    // As texts, 10 would sort before 5 and pass. A word such as "tre" is an ordinary refusal too:
    // it must not be reported as a script failure.
    const Case cases[] = {
        {&legalForm, &form.legalForm, QStringLiteral("SRL"), true},
        {&legalForm, &form.legalForm, QStringLiteral(" di "), false},
        {&legalForm, &form.legalForm, QStringLiteral("DI"), false},
        {&legalForm, &form.legalForm, QString(), false},
        {&score, &form.score, QString(), true},   // no verdict and no message: a blank score passes
        {&score, &form.score, QStringLiteral("3"), true},
        {&score, &form.score, QStringLiteral("5"), true},
        {&score, &form.score, QStringLiteral("6"), false},
        {&score, &form.score, QStringLiteral("10"), false},   // compared as numbers, not as texts
        {&score, &form.score, QStringLiteral("0"), false},
        {&score, &form.score, QStringLiteral("tre"), false},
    };
    for (const Case &c : cases) {
        c.box->setText(c.text);
        const Validator::Outcome outcome = c.validator->evaluate();
        EXPECT_EQ(outcome.passed, c.passes) << qPrintable(c.validator->name()) << " [" << qPrintable(c.text) << "]";
        EXPECT_FALSE(outcome.scriptFailed) << qPrintable(outcome.message);
    }
    form.score.setText(QStringLiteral("9"));
    // The message set by the script wins over the default "[Punteggio 1] Non Inserito!".
    EXPECT_EQ(score.evaluate().message, QStringLiteral("I valori permessi sono tra 1 e 5!"));
}

TEST_F(ValidatorScripts, FaultyScriptsFailLoudly)
{
    // Needed by the case that uses the box's text as an IF condition, where "abc" must turn up in
    // the error.
    form.taxCode.setText(QStringLiteral("abc"));
    struct Case { QString script; const char *cause; };
    const Case cases[] = {
        {QStringLiteral("IF Validation.IsBlankField\r\n Result = True\r\nEND IF"), "riga 1: atteso THEN"},
        {QStringLiteral("IF Validation.IsBlankField THEN\r\n Result = True\r\n"), "manca END IF per l'IF della riga 1"},
        {QStringLiteral("Result = True\r\nEND IF"), "riga 2: END IF senza IF"},
        {QStringLiteral("Esito = True"), "riga 1: atteso un'istruzione"},
        {QStringLiteral("Result = Maiuscolo({QXCodiceFiscale.text})"), "nome sconosciuto \"Maiuscolo\""},
        {QStringLiteral("Validation.ValidationMessage = \"aperta"), "testo tra virgolette non chiuso"},
        {QStringLiteral("Result = True True"), "atteso la fine della riga"},
        {QStringLiteral("Result = {QXCodiceFiscale} = \"\""), "riferimento {QXCodiceFiscale} non valido"},
        {QStringLiteral("Result = {QXCodiceFiscale.text\r\n} = \"\""), "riga 1: parentesi graffa non chiusa"},
        {QStringLiteral("Result = {QXCodiceFiscale.text"), "riga 1: parentesi graffa non chiusa"},
        {QStringLiteral("Result = This.ControlloCodiceFiscale(\"x\").Valore"), "non ha proprietà"},
        {QStringLiteral("Result = 1 ; Result = 2"), "carattere non ammesso \";\""},
        {QStringLiteral("Result = This.Inesistente(1)"), "non ha il metodo Inesistente"},
        {QStringLiteral("Result = {Nessuno.text} = \"\""), "non ha il controllo Nessuno"},
        {QStringLiteral("\r\n\r\nIF {QXCodiceFiscale.text} THEN Result = True"), "riga 3: \"abc\" non è un valore logico"},
        {QStringLiteral("Validation.ValidationType = \"uno\""), "ValidationType vuole un numero"},
    };
    for (const Case &c : cases) {
        Validator validator = mandatory(form.taxCode, QStringLiteral("Codice Fiscale"), &form, c.script);
        // Faults come back as an outcome instead of an exception, so a form that evaluates a
        // broken script gets a refusal it can show.
        const Validator::Outcome outcome = validator.evaluate();
        EXPECT_FALSE(outcome.passed) << qPrintable(c.script);
        EXPECT_TRUE(outcome.scriptFailed) << qPrintable(c.script);
        // A broken script refuses the field outright; it does not let the value through or lower
        // the severity.
        EXPECT_EQ(outcome.validationType, Validator::Refusal);
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.cause))) << qPrintable(outcome.message);
    }
    // The option is unchecked, so the branch after THEN would not run. The missing expression is
    // reported nevertheless, and the message names the condition of the validator as its source.
    Validator badCondition = mandatory(form.taxCode, QStringLiteral("Codice Fiscale"), &form, QString(),
                                       QStringLiteral("IF this.optIdentificazioneDiretta.Value = True THEN Result ="));
    const Validator::Outcome outcome = badCondition.evaluate();
    EXPECT_FALSE(outcome.passed);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Condizione del validatore \"Codice Fiscale\""))) << qPrintable(outcome.message);
}

// The smallest texts that overflowed the stack or converted out of range, each now
// refused clearly or answered right.
TEST(ValidatorScript, DeepNestingLongChainsAndNumbersBeyondTheirRange)
{
    // A null error means that the script must run, and then result and type are compared.
    // Otherwise the script must throw, and result and type go unused.
    struct Case
    {
        const char *what;
        QString script;
        KvValue result;      // when it runs
        QMetaType::Type type;
        const char *error;   // when it fails
    };
    const auto repeated = [](const char *text, int times) { return QString::fromLatin1(text).repeated(times); };
    // Nesting is bounded at 200 levels: 2000 parentheses are refused and 150 accepted. A chain of
    // 6000 operators is long but not deep, so it must run. A whole number that fits 64 bits stays
    // a qint64, down to -9223372036854775808; a larger one, such as 99999999999999999999, becomes
    // the double 1e20. A 1 followed by 400 zeros exceeds even a double, whose largest value is
    // about 1.8e308, and is refused.
    const Case cases[] = {
        {"nested parentheses", QStringLiteral("Result = ") + repeated("(", 2000) + QStringLiteral("1") + repeated(")", 2000),
         {}, QMetaType::UnknownType, "riga 1: più di 200 livelli annidati"},
        {"nested Not", QStringLiteral("Result = ") + repeated("Not ", 3000) + QStringLiteral("True"), {}, QMetaType::UnknownType,
         "più di 200 livelli annidati"},
        {"nested IF", repeated("IF True THEN ", 3000) + QStringLiteral("Result = 1"), {}, QMetaType::UnknownType,
         "più di 200 livelli annidati"},
        {"nesting within the bound", QStringLiteral("Result = ") + repeated("(", 150) + QStringLiteral("2") + repeated(")", 150),
         KvValue(qint64(2)), QMetaType::LongLong, nullptr},
        {"long & chain", QStringLiteral("Result = ") + repeated("1 & ", 6000) + QStringLiteral("2"),
         KvValue(repeated("1", 6000) + QStringLiteral("2")), QMetaType::QString, nullptr},
        {"long And chain", QStringLiteral("Result = ") + repeated("True And ", 6000) + QStringLiteral("False"), KvValue(false),
         QMetaType::Bool, nullptr},
        {"long Or chain", QStringLiteral("Result = ") + repeated("False Or ", 6000) + QStringLiteral("True"), KvValue(true),
         QMetaType::Bool, nullptr},
        {"number beyond 64 bits", QStringLiteral("Result = 99999999999999999999"), KvValue(1e20), QMetaType::Double, nullptr},
        {"Val beyond 64 bits", QStringLiteral("Result = Val(\"1e30\")"), KvValue(1e30), QMetaType::Double, nullptr},
        // Beyond a double a number is refused, never taken as infinity.
        {"number beyond a double", QStringLiteral("Result = 1") + repeated("0", 400), {}, QMetaType::UnknownType,
         "fuori dall'intervallo dei numeri"},
        {"Val beyond a double", QStringLiteral("Result = Val(\"1e400\")"), {}, QMetaType::UnknownType,
         "fuori dall'intervallo dei numeri"},
        {"lowest 64-bit whole", QStringLiteral("Result = Val(\"-9223372036854775808\")"),
         KvValue(std::numeric_limits<qint64>::min()), QMetaType::LongLong, nullptr},
        {"type beyond an int", QStringLiteral("Validation.ValidationType = 99999999999999999999"), {}, QMetaType::UnknownType,
         "ValidationType vuole un numero tra -2147483648 e 2147483647"},
    };
    for (const Case &c : cases) {
        // A new state for each case, so that no result is carried over from the script before.
        ValidatorScript::State state;
        try {
            // The second argument can be null because none of these scripts refers to a control or
            // to the form.
            ValidatorScript(c.script).run(state, nullptr);
        } catch (const KvError &error) {
            // With a null error the first half is already false, so an unexpected exception fails
            // the test and the null text is never decoded. The printed message is cut to 200
            // characters because scripts here run to thousands.
            EXPECT_TRUE(c.error && error.description().contains(QString::fromUtf8(c.error)))
                << c.what << ": " << qPrintable(error.description().left(200));
            continue;
        }
        if (c.error) {
            ADD_FAILURE() << c.what << " ran";
            continue;
        }
        EXPECT_EQ(state.result, c.result) << c.what;
        // Pins the stored type as well as the value: 2 has to be a qint64 and 1e20 a double.
        EXPECT_EQ(state.result.variant().typeId(), c.type) << c.what;
    }
}

// Each '{' looked for its '}' and its line end through the rest of the text.
TEST(ValidatorScript, ManyControlReferencesOnOneLineTakeLinearTime)
{
    // Makes one line of about 704000 characters, 64000 references of 11 each, ending in a brace
    // that is never closed. Searching to the line's end from every brace would take some 22
    // billion steps; stopping at the nearest closing brace takes a few for each reference.
    const QString script = QStringLiteral("Result = ") + QStringLiteral("{a.text} & ").repeated(64000) + QStringLiteral("{a");
    QElapsedTimer timer;
    timer.start();
    try {
        // The constructor alone has to throw, since parsing happens there and the script is never
        // run.
        ValidatorScript parsed(script);
        ADD_FAILURE() << "an unclosed brace was accepted";
    } catch (const KvError &error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("parentesi graffa non chiusa"))) << qPrintable(error.description());
    }
    // A wide margin for a single pass over the text, yet far too short for a search that grows
    // with the square of its length.
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace

#include "ValidatorScriptTest.moc"
