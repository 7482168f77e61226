#include "main/services/PrestazioneFiltro_F.h"
#include "tests/main/services/ServiceFormFixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using Panel = ServiceForm;

void select(Prestazione_F *f, int row)
{
    f->Persone_L->clearSelection();
    f->Persone_L->topLevelItem(row)->setSelected(true);
    f->Persone_L_ItemClick();
}

// The persons panel of a stored service: change, cancel, remove; the save writes the
// changes and deletes what was removed with its title.
TEST_F(Panel, PersonsAreChangedCancelledAndRemovedThenSaved)
{
    const int service = work->addService({{bianchi, alfa, QStringLiteral("1")}, {verdi}});
    Prestazione_F *f = openExisting(service);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Numero_T->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->Cliente_T->isEnabled());
    // Annulla and Modifica do nothing without a selected row.
    f->ModificaAnnulla_B->click();
    f->Elimina_B->click();
    EXPECT_EQ(f->stato(), 0);
    EXPECT_FALSE(f->personeModificate());

    select(f, 0);
    EXPECT_EQ(f->Cliente_T->text(), QStringLiteral("Bianchi Luca"));
    EXPECT_FALSE(f->CodiceLegame_T->isEnabled()) << "idle: the link code stays closed";
    f->ModificaAnnulla_B->click();   // Modifica
    EXPECT_EQ(f->stato(), 2);
    EXPECT_TRUE(f->CodiceLegame_T->isEnabled()) << "client and subject shown";
    tab(f->Cliente_T, QStringLiteral("Verdi Anna"));
    f->ModificaAnnulla_B->click();   // Annulla: the stored values come back
    EXPECT_EQ(f->stato(), 0);
    EXPECT_EQ(f->Cliente_T->text(), QStringLiteral("Bianchi Luca"));
    EXPECT_EQ(f->righePersone().at(0).IDCliente, bianchi);

    f->ModificaAnnulla_B->click();
    tab(f->Soggetto_T, QString());
    EXPECT_FALSE(f->CodiceLegame_T->isEnabled()) << "no subject, no link";
    f->NuovoConferma_B->click();
    EXPECT_EQ(listed(f).at(0), QStringLiteral("Bianchi Luca||1"));

    select(f, 1);
    desk->answer(Interaction::No);
    f->Elimina_B->click();
    EXPECT_EQ(f->righePersone().size(), 2);
    desk->answer(Interaction::Yes);
    f->Elimina_B->click();
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("Bianchi Luca||1")});
    ASSERT_EQ(f->righeEliminate().size(), 1);
    EXPECT_EQ(f->righeEliminate().at(0).IDCliente, verdi);

    EXPECT_TRUE(save()) << shownMessages();
    EXPECT_EQ(column(QStringLiteral("SELECT D.IDCliente || '/' || D.IDSoggetto || '/' || T.Codice FROM DettaglioPrestazioni D"
                                    " JOIN TitoloRappresentanza T ON T.IDTitoloRappresentanza = D.IDTitoloRappresentanza")),
              QStringList{QStringLiteral("%1/0/1").arg(bianchi)});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TitoloRappresentanza")), QStringLiteral("1")) << "the removed person's title went too";
    EXPECT_EQ(value(QStringLiteral("SELECT NumeroRegistrazione FROM Prestazioni")), QStringLiteral("1")) << "its own number is no clash";
}

// Closing a changed service asks once for the fields and once for the persons.
// Maximised, the form lays its controls out to the window: the header band spans it and
// the persons list shows both its columns; restored, they are back at their design size.
TEST_F(Panel, AMaximisedFormFollowsItsWindow)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    QMdiSubWindow *window = navigator().mdiArea()->activeSubWindow();
    QApplication::processEvents();
    const int band = f->LblHeaders->width();
    const double bandShare = double(f->LblHeaders->geometry().right()) / f->width();
    const int list = f->Persone_L->width();
    window->showMaximized();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_GT(f->width(), band + 100) << "the window is wider maximised";
    EXPECT_NEAR(double(f->LblHeaders->geometry().right()) / f->width(), bandShare, 0.02) << "the header band spans the form";
    EXPECT_GT(f->Persone_L->width(), list);
    EXPECT_GE(f->Persone_L->viewport()->width(), f->Persone_L->columnWidth(0) + f->Persone_L->columnWidth(1) - 4)
        << "both columns in sight";
    window->showNormal();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f->LblHeaders->width(), band);
    EXPECT_EQ(f->Persone_L->width(), list);
}

TEST_F(Panel, ClosingAChangedServiceAsksForFieldsAndPersons)
{
    const int service = work->addService({{bianchi}});
    Prestazione_F *f = openExisting(service);
    ASSERT_NE(f, nullptr);
    tab(f->Causale_T, QStringLiteral("Perizia"));
    f->NuovoConferma_B->click();
    f->ModificaAnnulla_B->click();
    EXPECT_TRUE(f->personeModificate()) << "Nuovo alone counts as a change";
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::No);
    EXPECT_FALSE(navigator().closeForm(f));
    // Both questions again: No kept the persons' change.
    desk->answer(Interaction::Yes);
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(navigator().closeForm(f));
    EXPECT_EQ(desk->pendingAnswers(), 0);
}

// The undetermined amount closes currency and total; unticked, the defaults come back.
TEST_F(Panel, AnUndeterminedAmountEmptiesCurrencyAndTotal)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    tab(f->RegistrazioneDel_T, QStringLiteral("15032024"));
    tab(f->Totale_T, QStringLiteral("250"));
    tab(f->Numero_T, QStringLiteral("7"));
    f->NonDeterminabile_B->setValue(true);
    EXPECT_FALSE(f->Valuta_T->isEnabled());
    EXPECT_FALSE(f->Totale_T->isEnabled());
    EXPECT_EQ(f->Valuta_T->text(), QString());
    EXPECT_EQ(f->Totale_T->text(), QStringLiteral("0,00"));
    f->NonDeterminabile_B->setValue(false);
    EXPECT_TRUE(f->Totale_T->isEnabled());
    EXPECT_EQ(f->Valuta_T->text(), QStringLiteral("EUR"));
    EXPECT_EQ(f->Numero_T->text(), QStringLiteral("1")) << "the next number again";

    // Ticked, a total of 0 passes the check.
    f->NonDeterminabile_B->setValue(true);
    addPerson(f, QStringLiteral("Bianchi Luca"));
    EXPECT_TRUE(save()) << shownMessages();
    EXPECT_EQ(value(QStringLiteral("SELECT ImportoIndeterminato || '/' || IDValute || '/' || ImportoEuro FROM Prestazioni")),
              QStringLiteral("1/0/0.0"));
}

// A firm record without a tax code: the professional's line invites to fill it in and
// opens the firm's form; it stays a link once filled.
TEST_F(Panel, TheProfessionalsLineOpensTheFirmsRecord)
{
    execute(QStringLiteral("UPDATE Studio SET CodiceFiscale = ''"));
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblDescrizioneSoggetto->text(), QStringLiteral("<Clicca qui per inserire l'anagrafica studio>"));
    f->lblDescrizioneSoggetto_Click();
    EXPECT_EQ(navigator().activeForm()->objectName(), QStringLiteral("Studio_f")) << errors();
    navigator().closeForm(navigator().activeForm());
    execute(QStringLiteral("UPDATE Studio SET CodiceFiscale = 'NREPLA70A41H501X'"));
    f->Refresh();
    EXPECT_EQ(f->lblDescrizioneSoggetto->text(), QStringLiteral("Neri Paola"));
    EXPECT_EQ(f->lblDescrizioneSoggetto->cursor().shape(), Qt::PointingHandCursor);
}

// The registration-number filter: opened by its name, only a whole number reaches the
// condition, and Annulla applies nothing.
TEST_F(Panel, TheNumberFilterTakesAWholeNumberOnly)
{
    navigator().openForm(QStringLiteral("prestazionefiltro_f"));
    auto *filter = qobject_cast<PrestazioneFiltro_F *>(navigator().activeForm());
    ASSERT_NE(filter, nullptr) << errors();
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("42"), QStringLiteral("NumeroRegistrazione = 42")},
        {QStringLiteral("007"), QStringLiteral("NumeroRegistrazione = 7")},
        {QStringLiteral("1 OR 1=1"), QString()},
        {QStringLiteral("-3"), QString()},
        {QStringLiteral("0"), QString()},
        {QStringLiteral("2147483648"), QString()},
        {QString(), QString()},
    };
    for (const auto &[typed, condition] : cases) {
        filter->qxNumeroRegistrazione->setText(typed);
        EXPECT_EQ(filter->condizione(), condition) << typed.toStdString();
    }
    filter->Applyfilter();
    filter->Cancelfilter();
    filter->ClearFilter();
    EXPECT_FALSE(filter->supportCacheFilter());
    EXPECT_FALSE(filter->SaveCacheFilter(nullptr));
    EXPECT_EQ(navigator().activeForm(), filter) << "the navigator's own calls change nothing";

    filter->qxNumeroRegistrazione->setText(QString());
    filter->cmdApply->click();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("Il campo [Numero Registrazione] deve essere valorizzato!")});
    EXPECT_EQ(navigator().activeForm(), filter) << "the form stays open";
    // A filled box is never called empty: the message says what the number takes.
    filter->qxNumeroRegistrazione->setText(QStringLiteral("12345678901234567890"));
    filter->cmdApply->click();
    EXPECT_EQ(shownMessages().last(), QStringLiteral("Il campo [Numero Registrazione] deve essere un numero intero da 1 a 2147483647: "
                                                     "«12345678901234567890» non lo è."));
    EXPECT_EQ(filter->baseFilter()->filterText(), QString());
    filter->qxNumeroRegistrazione->setText(QStringLiteral("42"));
    filter->cmdAnnulla->click();
    EXPECT_EQ(filter->baseFilter()->filterText(), QString()) << "Annulla applies nothing";
}

} // namespace
