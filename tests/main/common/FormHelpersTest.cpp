#include "main/common/ChangeTracking.h"
#include "main/common/FormHelpers.h"
#include "main/common/LookUpBuilders.h"
#include "platform/common/DataField.h"
#include "platform/common/LookUp.h"
#include "platform/common/TableRecord.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/OleColor.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/FirmSuite.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestTextBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace ModuloMain;

namespace {

class FormHelpers : public ::testing::Test
{
protected:
    ChangeTracking tracking;
    std::shared_ptr<ScriptedInteraction> operatorView = ScriptedInteraction::install();
};

QStringList reportedSources()
{
    QStringList sources;
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        sources << entry.source;
    return sources;
}

QString source(const char *procedure)
{
    return QCoreApplication::applicationName() + QStringLiteral(".ModuloMain.") + QLatin1String(procedure);
}

} // namespace

TEST_F(FormHelpers, ChangesAreNoticedWhenABoxIsLeftDifferent)
{
    tracking.sbMemorizzaValore(QStringLiteral("rossi "));
    tracking.sbVerificaModifica(QStringLiteral("ROSSI"));
    EXPECT_FALSE(tracking.bDatiModificati);
    EXPECT_TRUE(tracking.fnAutorizzaAbbandono());
    EXPECT_TRUE(operatorView->shown().isEmpty());

    tracking.sbVerificaModifica(QStringLiteral("Bianchi"));
    EXPECT_TRUE(tracking.bDatiModificati);
    tracking.sbMemorizzaValore(QStringLiteral("Bianchi"));
    tracking.sbVerificaModifica(QStringLiteral("Bianchi"));
    EXPECT_TRUE(tracking.bDatiModificati);   // never lowered by leaving a box

    operatorView->answer(Interaction::No);
    operatorView->answer(Interaction::Yes);
    EXPECT_FALSE(tracking.fnAutorizzaAbbandono());
    EXPECT_TRUE(tracking.fnAutorizzaAbbandono());
    ASSERT_EQ(operatorView->shown().size(), 2);
    EXPECT_EQ(operatorView->shown().first().text,
              QStringLiteral("Proseguendo con l'operazione andranno perdute le modifiche apportate.\r\n\r\nSi desidera abbandonare la gestione?"));
    EXPECT_EQ(operatorView->shown().first().flags, static_cast<int>(Interaction::YesNo) + Interaction::Exclamation + Interaction::DefaultButton2);

    tracking.sbAzzeraModifiche();
    EXPECT_FALSE(tracking.bDatiModificati);
    EXPECT_EQ(tracking.vValoreIniziale, QString());
}

TEST_F(FormHelpers, EachFormKeepsItsOwnChanges)
{
    ChangeTracking caller, nested;
    caller.sbMemorizzaValore(QStringLiteral("Rossi"));
    caller.sbVerificaModifica(QStringLiteral("Bianchi"));
    nested.sbAzzeraModifiche();
    EXPECT_TRUE(caller.bDatiModificati) << "a form that loads clears only its own changes";
    EXPECT_FALSE(nested.bDatiModificati);
}

TEST_F(FormHelpers, PlainBoxesColourSelectAndLoseTheirLastLineBreak)
{
    QLineEdit line(QStringLiteral("password"));
    sbFillColor(&line, true);
    EXPECT_EQ(line.palette().color(QPalette::Base), QColor(255, 255, 0));
    sbFillColor(&line, false);
    EXPECT_EQ(line.palette().color(QPalette::Base), OleColor::toColor(0x80000005));
    sbSelectionControl(&line);
    EXPECT_EQ(line.selectedText(), QStringLiteral("password"));

    QPlainTextEdit memo;
    for (const auto &[typed, left] : {std::pair{"nota\n\n", "nota\n"}, {"nota\r\n", "nota"}, {"\n", "\n"}, {"nota", "nota"}}) {
        memo.setPlainText(QString::fromLatin1(typed));
        RemoveReturn(&memo);
        EXPECT_EQ(memo.toPlainText(), QString::fromLatin1(left)) << typed;
    }
    memo.setPlainText(QStringLiteral("riga\nseconda\n"));
    memo.moveCursor(QTextCursor::Start);
    RemoveReturn(&memo);
    EXPECT_EQ(memo.textCursor().position(), memo.toPlainText().size());

    sbSelectionControl(nullptr);
    EXPECT_EQ(reportedSources(), QStringList{source("sbSelectionControl")});
}

TEST_F(FormHelpers, FilterFieldsAreEnabledAndEmptiedTogether)
{
    QGroupBox frame;
    QLabel from(&frame), to(&frame);
    TestTextBox fromBox(QStringLiteral("QXDataDa"), &frame, ITextBox::Date), toBox(QStringLiteral("QXDataA"), &frame, ITextBox::Date);
    fromBox.setText(QStringLiteral("01/01/2008"));
    toBox.setText(QStringLiteral("31/12/2008"));
    sbAttivaDate(true, &from, &to, &fromBox, &toBox, &frame);
    EXPECT_EQ(fromBox.text(), QStringLiteral("01/01/2008"));
    sbAttivaDate(false, &from, &to, &fromBox, &toBox, &frame);
    for (QWidget *w : std::initializer_list<QWidget *>{&from, &to, &fromBox, &toBox, &frame})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(fromBox.text() + toBox.text(), QString());

    QLabel numberLabel;
    TestTextBox number(QStringLiteral("QXNumero"));
    number.setText(QStringLiteral("12"));
    sbDisattivaCampi(false, &numberLabel, &number);
    EXPECT_TRUE(number.isEnabled());
    EXPECT_EQ(number.text(), QStringLiteral("12"));
    sbDisattivaCampi(true, &numberLabel, &number);
    EXPECT_FALSE(numberLabel.isEnabled());
    EXPECT_EQ(number.text(), QString());
}

TEST_F(FormHelpers, RangeConditions)
{
    struct Case
    {
        const char *from, *to, *field;
        bool textMode, convert;
        const char *expected;
    };
    const Case cases[] = {
        {"20080101", "20081231", "Data", true, false, "Data >= '20080101' and Data <= '20081231'"},
        {" ", "20081231", "Data", true, false, "Data <= '20081231'"},
        {"", "  ", "Data", true, false, ""},
        {"0", "500", "Importo", false, true, "Importo <= 500"},
        {"1.250,50", "0", "Importo", false, true, "Importo >= 1250.5"},
        {"000123", "000200", "RIGHT(Numero, 6)", true, false, "RIGHT(Numero, 6) >= '000123' and RIGHT(Numero, 6) <= '000200'"},
        // Outside text stays one SQL value.
        {"x' OR '1'='1", "", "Descrizione", true, false, "Descrizione >= 'x'' OR ''1''=''1'"},
        {"7", "", "Numero", false, false, "Numero >= 7"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fnCreaCondizioneCompresa(c.from, c.to, c.field, c.textMode, c.convert), QString::fromLatin1(c.expected)) << c.from;
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);

    EXPECT_EQ(fnCreaCondizioneCompresa("1 OR 1=1", "", "Importo", false, false), QString());
    EXPECT_EQ(reportedSources(), QStringList{source("fnCreaCondizioneCompresa")});
}

TEST_F(FormHelpers, SwappedRangesAreWarnedAbout)
{
    sbVerificaIntervalloDate(QStringLiteral("Registrazione"), QStringLiteral("31/12/2008"), QStringLiteral("01/01/2008"));
    sbVerificaIntervalloDate(QStringLiteral("Registrazione"), QStringLiteral("01/01/2008"), QStringLiteral("31/12/2008"));
    sbVerificaIntervalloDate(QStringLiteral("Registrazione"), QStringLiteral("31/12/2008"), QString());
    sbVerificaIntervalloNumero(QStringLiteral("Prestazione"), QStringLiteral("20"), QStringLiteral("3"));
    sbVerificaIntervalloNumero(QStringLiteral("Prestazione"), QStringLiteral("3"), QStringLiteral("20"));
    sbVerificaIntervalloImporti(QStringLiteral("500"), QStringLiteral("0"));
    sbVerificaIntervalloImporti(QStringLiteral("1.500,00"), QStringLiteral("900"));
    EXPECT_EQ(operatorView->messages(),
              (QStringList{QStringLiteral("L'intervallo di Data Registrazione (da ... a) è stato specificato male. Invertire i valori dei campi."),
                           QStringLiteral("L'intervallo di Numero Prestazione (da ... a) è stato specificato male. Invertire i valori dei campi."),
                           QStringLiteral("L'intervallo di Importi della Prestazione (da ... a) è stato specificato male. Invertire i valori dei campi.")}));
    EXPECT_EQ(operatorView->shown().first().flags, int(Interaction::Exclamation));
    EXPECT_THROW(sbVerificaIntervalloNumero(QStringLiteral("Prestazione"), QStringLiteral("tre"), QStringLiteral("2")), KvError);
}

TEST_F(FormHelpers, NavigatorFieldColumns)
{
    DataField amount(QStringLiteral("ImportoEuro"));
    sbCreateNavField(amount, QString(), DataField::Amount, false, 1500.4);
    EXPECT_EQ(amount.caption(), QStringLiteral("ImportoEuro"));
    EXPECT_EQ(amount.alignment(), DataField::Right);
    EXPECT_EQ(amount.width(), 1500);

    DataField date(QStringLiteral("Data"));
    sbCreateNavField(date, QStringLiteral("Data Registrazione"), DataField::Date, true, -1);
    EXPECT_EQ(date.caption(), QStringLiteral("Data Registrazione"));
    EXPECT_EQ(date.alignment(), DataField::Centre);
    EXPECT_TRUE(date.key());
    EXPECT_EQ(date.width(), -1);

    DataField state(QStringLiteral("idStato"));
    state.setAlignment(DataField::Left);
    ValueList states;
    states.Add(KvValue(2), QStringLiteral("Annullato"));
    sbCreateNavField(state, QStringLiteral("Stato"), DataField::Amount, false, 800, false, true, states);
    EXPECT_EQ(state.alignment(), DataField::Left);   // the option leaves the alignment alone
    EXPECT_FALSE(state.showUnlisted());
    EXPECT_TRUE(state.translateValues());
    EXPECT_EQ(state.DisplayText(KvValue(2)), QStringLiteral("Annullato"));
    EXPECT_EQ(state.DisplayText(KvValue(9)), QString());
}

TEST_F(FormHelpers, QuotingAndFileNames)
{
    EXPECT_EQ(ModuloCommon::s2sql(QStringLiteral("L'Aquila")), QStringLiteral("L''Aquila"));
    EXPECT_EQ(SistemaNomeFile(QStringLiteral("Lettera*Rossi*.rtf")), QStringLiteral("LetteraRossi.rtf"));
    EXPECT_EQ(SistemaNomeFile(QStringLiteral("D'Angelo Giulia 2008.rtf")), QStringLiteral("D'Angelo Giulia 2008.rtf"));
    EXPECT_EQ(SistemaNomeFile(QStringLiteral("../..\\C:\\etc/passwd?<\"x\">|.rtf")), QStringLiteral("Cetcpasswdx.rtf"));
    EXPECT_EQ(SistemaNomeFile(QStringLiteral("..")), QString());
    EXPECT_EQ(SistemaNomeFile(QString::fromUtf8("Rossi\tMario\x01\r\n\x1f 2008.rtf")), QStringLiteral("RossiMario 2008.rtf"));
    EXPECT_EQ(SistemaNomeFile(QString::fromUtf8("\n..\t.rtf")), QStringLiteral("rtf")) << "no dot left in front";

    // Cleaning a name leaves the form's collected errors alone.
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("Cognome Non Inserito!"), QStringLiteral("form"), 1, true);
    SistemaNomeFile(QStringLiteral("a.rtf"));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);
}

using SoftwareDifferences = FirmSuite;

TEST_F(SoftwareDifferences, TheSoftwaresValuesAreShownMarked)
{
    QWidget form;
    TestTextBox surname(QStringLiteral("QXCognome"), &form), name(QStringLiteral("QXNome"), &form),
        document(QStringLiteral("QXTipoDocumento"), &form);
    QLabel documentLabel(&form);
    TableRecord record;
    record.setTableName(QStringLiteral("Soggetto"));
    record.AddNew();
    const auto documents = fnCreateLookUpTipoDocumento(&document, &documentLabel, QStringLiteral("Documento"));
    record.fields().item(QStringLiteral("Cognome")).setControl(&surname);
    record.fields().item(QStringLiteral("Nome")).setControl(&name);
    record.fields().item(QStringLiteral("lnkTipoDocumento")).setControl(documents.get());

    const ModuloMain::Differences differences{{QStringLiteral("Cognome"), KvValue(QStringLiteral("Bianchi"))},
                                              {QStringLiteral("lnkTipoDocumento"), KvValue(3)},
                                              {QStringLiteral("Sigla"), KvValue(QStringLiteral("ignota"))}};
    UnderlineControls(&differences, &form, record);
    EXPECT_EQ(surname.text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(document.text(), QStringLiteral("03"));
    EXPECT_TRUE(surname.font().bold());
    EXPECT_TRUE(document.font().bold());   // the look-up's box
    EXPECT_EQ(surname.palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_FALSE(name.font().bold());
    EXPECT_EQ(record.fields().item(QStringLiteral("Sigla")).value().toString(), QStringLiteral("ignota"));   // unbound: written only

    // A key that names no field stops there: later keys are not written, nothing is shown again.
    TestTextBox other(QStringLiteral("QXNomeAltro"), &form);
    record.fields().item(QStringLiteral("Nome")).setControl(&other);
    const ModuloMain::Differences wrong{{QStringLiteral("Inesistente"), KvValue(1)}, {QStringLiteral("Nome"), KvValue(QStringLiteral("Anna"))}};
    EXPECT_THROW(UnderlineControls(&wrong, &form, record), KvError) << "the caller's handler meets the failure";
    EXPECT_EQ(other.text(), QString());
    EXPECT_EQ(reportedSources(), QStringList{source("UnderlineControls")});
    ErrorReporter::instance().Clear();

    // Keys, state and links are the program's: left alone, each with a warning; data still applied.
    record.fields().item(QStringLiteral("StatoSoggetto")).setValue(4);
    const ModuloMain::Differences program{{QStringLiteral("idsoggetto"), KvValue(99)},
                                          {QStringLiteral("StatoSoggetto"), KvValue(1)},
                                          {QStringLiteral("idSoggettoRegarch"), KvValue(7)},
                                          {QStringLiteral("TipoSoggetto"), KvValue(2)},
                                          {QStringLiteral("CodiceOmnigest"), KvValue(QStringLiteral("X1"))},
                                          {QStringLiteral("Provenienza"), KvValue(3)},
                                          {QStringLiteral("Nome"), KvValue(QStringLiteral("Anna"))}};
    UnderlineControls(&program, &form, record);
    EXPECT_EQ(other.text(), QStringLiteral("Anna"));
    EXPECT_EQ(record.fields().item(QStringLiteral("StatoSoggetto")).value().toInt(), 4);
    EXPECT_TRUE(record.fields().item(QStringLiteral("idSoggettoRegarch")).value().toInt() != 7);
    EXPECT_EQ(ErrorReporter::instance().entries().size(), 6);
    EXPECT_EQ(ErrorReporter::instance().entries().at(1).description,
              QStringLiteral("La differenza sul campo StatoSoggetto non è stata applicata: il campo non è un dato del soggetto."));
    EXPECT_EQ(ErrorReporter::instance().entries().at(1).kind, ErrorEntry::Warning);

    UnderlineControls(nullptr, &form, record);   // no dictionary: nothing
}
