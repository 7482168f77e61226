#include "tests/main/services/ServiceFormFixture.h"
#include "tests/support/WindowCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

namespace {

using MainRoad = ServiceForm;

// "Nuovo" from the menu: defaults, persons picked through the look-ups, "salva"; the
// service lands in its three tables and the form stands ready for the next one.
TEST_F(MainRoad, ANewServiceIsStoredWithItsPersonsAndTheFormIsReadyAgain)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LblHeaders->text(), QStringLiteral("Registrazione prestazione"));
    EXPECT_EQ(f->lblDescrizioneSoggetto->text(), QStringLiteral("Neri Paola"));
    EXPECT_EQ(f->Numero_T->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->Numero_T->isEnabled());
    EXPECT_EQ(f->Valuta_T->text(), QStringLiteral("EUR"));
    EXPECT_EQ(f->RegistrazioneDel_T->text(), QString()) << "an empty archive suggests no date";
    EXPECT_EQ(f->stato(), 0);

    tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
    tab(f->Causale_T, QStringLiteral("Consulenza societaria"));
    tab(f->DataFinePrestazione_T, QStringLiteral("30062024"));
    tab(f->Totale_T, QStringLiteral("1500"));
    addPerson(f, QStringLiteral("Bianchi Luca"), QStringLiteral("Alfa Srl"), QStringLiteral("1"));
    EXPECT_EQ(f->stato(), 1) << "ready for the next person";
    EXPECT_EQ(f->Cliente_T->text(), QString());
    addPerson(f, QStringLiteral("Verdi Anna"));
    EXPECT_EQ(listed(f), QStringList({QStringLiteral("Bianchi Luca|Alfa Srl|1"), QStringLiteral("Verdi Anna||")}));
    f->Persone_L->topLevelItem(0)->setSelected(true);
    f->ModificaAnnulla_B->click();
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("DescrizioneLegame_L"))->text(), QStringLiteral("Rappresentante legale"));
    EXPECT_EQ(WindowCheck::problems(f), QStringList()) << "a filled form reads whole";
    WindowCheck::savePicture(f, QStringLiteral("prestazione_f-filled"));
    f->ModificaAnnulla_B->click();

    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages();
    EXPECT_EQ(column(QStringLiteral("SELECT DataRegistrazione || '/' || NumeroRegistrazione || '/' || Descrizione || '/' || DataFinePrestazione"
                                    " || '/' || ImportoIndeterminato || '/' || IDValute || '/' || ImportoEuro || '/' || Frazione FROM Prestazioni")),
              QStringList({QStringLiteral("20240315/1/Consulenza societaria/20240630/0/%1/1500.0/0")
                               .arg(value(QStringLiteral("SELECT IDValute FROM lckValute WHERE Sigla='EUR'")))}));
    EXPECT_EQ(column(QStringLiteral("SELECT D.IDPrestazione || '/' || D.IDCliente || '/' || D.IDSoggetto || '/' || T.Codice FROM DettaglioPrestazioni D"
                                    " JOIN TitoloRappresentanza T ON T.IDTitoloRappresentanza = D.IDTitoloRappresentanza ORDER BY D.IDDettaglioPrestazione")),
              QStringList({QStringLiteral("%1/%2/%3/1").arg(value(QStringLiteral("SELECT IDPrestazione FROM Prestazioni"))).arg(bianchi).arg(alfa),
                           QStringLiteral("%1/%2/0/").arg(value(QStringLiteral("SELECT IDPrestazione FROM Prestazioni"))).arg(verdi)}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TitoloRappresentanza")), QStringLiteral("2"));

    // Empty again, with the defaults of a new service.
    EXPECT_EQ(f->Causale_T->text(), QString());
    EXPECT_EQ(f->Persone_L->topLevelItemCount(), 0);
    EXPECT_TRUE(f->righePersone().isEmpty());
    EXPECT_EQ(f->Numero_T->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Valuta_T->text(), QStringLiteral("EUR"));
    EXPECT_EQ(f->stato(), 0);
    EXPECT_EQ(navigator().activeForm(), f) << "the form stays open for the next service";
    EXPECT_TRUE(navigator().closeForm(f)) << "a new service closes unasked";
    EXPECT_EQ(desk->shown().size(), 0);
}

// An amount given by code in the program's notation keeps its size, and a description
// pasted on two lines is stored on one.
TEST_F(MainRoad, AnAmountGivenByCodeAndAPastedDescriptionAreStoredAsShown)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f->Causale_T->edit(), &in);
    QApplication::clipboard()->setText(QStringLiteral("Perizia\r\ndi stima\r\n"));
    QTest::keyClick(f->Causale_T->edit(), Qt::Key_V, Qt::ControlModifier);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f->Causale_T->edit(), &out);
    f->Totale_T->setText(QStringLiteral("1234.56"));
    EXPECT_EQ(f->Totale_T->textMaskered(), QStringLiteral("1.234,56"));
    addPerson(f, QStringLiteral("Verdi Anna"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(column(QStringLiteral("SELECT Descrizione || '/' || ImportoEuro FROM Prestazioni")),
              QStringList({QStringLiteral("Perizia di stima/1234.56")}));
}

// A registration brought back for a change: a new description asks the PIN and the
// date and gives a new version under the same number and Multipla; the end date alone
// is written into every row in force, with no question.
TEST_F(MainRoad, ARegistrationIsRectifiedOrItsEndDateChanged)
{
    const int row = registered({{bianchi, alfa, QStringLiteral("1")}, {verdi}});
    const QString number = value(QStringLiteral("SELECT idProgressivo FROM regarchPrestazioni WHERE idPrestazione=%1").arg(row));
    const QString multipla = value(QStringLiteral("SELECT Multipla FROM regarchPrestazioni WHERE idPrestazione=%1").arg(row));

    Prestazione_F *f = openRegistered(row);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Numero_T->isEnabled());
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("Numero_L"))->isEnabled());
    EXPECT_EQ(f->Causale_T->text(), QStringLiteral("CONSULENZA FISCALE"));
    EXPECT_EQ(listed(f).size(), 2);

    tab(f->Causale_T, QStringLiteral("CONSULENZA DEL LAVORO"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(pinQuestions.size(), 1);
    EXPECT_EQ(dateQuestions, QStringList{QStringLiteral("Data variazione")});
    EXPECT_EQ(column(QStringLiteral("SELECT idStato || ' ' || idProgressivo || ' ' || Multipla || ' ' || Descrizione || ' ' || DataRettifica"
                                    " FROM regarchPrestazioni ORDER BY idPrestazione")),
              QStringList({QStringLiteral("3 %1 %2 CONSULENZA FISCALE 20240401").arg(number, multipla),
                           QStringLiteral("3 %1 %2 CONSULENZA FISCALE 20240401").arg(number, multipla),
                           QStringLiteral("1 %1 %2 CONSULENZA DEL LAVORO 20240401").arg(number, multipla),
                           QStringLiteral("1 %1 %2 CONSULENZA DEL LAVORO 20240401").arg(number, multipla)}));
    navigator().closeForm(f);

    // The end date alone, on the new version.
    const int latest = value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt();
    f = openRegistered(latest);
    ASSERT_NE(f, nullptr);
    tab(f->DataFinePrestazione_T, QStringLiteral("31122024"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(pinQuestions.size(), 1) << "no PIN for the end date";
    EXPECT_EQ(dateQuestions.size(), 1) << "no date for the end date";
    EXPECT_EQ(column(QStringLiteral("SELECT idStato || ' ' || DataFinePrestazione FROM regarchPrestazioni ORDER BY idPrestazione")),
              QStringList({QStringLiteral("3 20240630"), QStringLiteral("3 20240630"), QStringLiteral("1 20241231"), QStringLiteral("1 20241231")}))
        << "every row in force changed, nothing else";
    EXPECT_EQ(unexpectedPins + unexpectedDates, 0);
}

} // namespace
