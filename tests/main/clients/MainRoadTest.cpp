#include "main/clients/SoggettiGrid_F.h"
#include "main/clients/Soggetti_C.h"
#include "main/clients/TipoSoggetto_f.h"
#include "main/controls/HoverControl.h"
#include "platform/controls/DataGrid.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IGridClass.h"
#include "main/common/TaxCode.h"
#include "tests/main/clients/CompanyFormFixture.h"
#include "tests/support/UserInput.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WhenShown.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>

namespace {

// The road of a new client: the list, "Nuovo", the kind, the form filled from a tax
// code, "salva", and the client in the list.
class MainRoad : public ClientFormFixture
{
protected:
    void SetUp() override
    {
        ClientFormFixture::SetUp();
        nav->host.classes[QStringLiteral("SOGGETTI_C")] = [] { return new Soggetti_C; };
        nav->host.grids[QStringLiteral("SOGGETTI_C")] = [] { return new SoggettiGrid_F; };
    }
    // The list of clients, and the card of its only client opened with "Modifica".
    std::pair<SoggettiGrid_F *, AnagraficaPF_f *> openFromList()
    {
        nav->navigator.openGrid(QStringLiteral("soggetti_c"));
        auto *list = qobject_cast<SoggettiGrid_F *>(nav->navigator.activeForm());
        EXPECT_NE(list, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
        if (!list || !waitFor([&] { return list->baseGrid()->recordCount() == 1; }))
            return {list, nullptr};
        DataGrid *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
        grid->setBookmark(grid->RowBookmark(0).toInt());
        UserInput::click(list->findChild<HoverControl *>(QStringLiteral("BtnModifica")));
        waitFor([&] { return qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm()) != nullptr; });
        return {list, qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm())};
    }
};

TEST_F(MainRoad, ANewPersonFromTheListIsStoredAndListed)
{
    nav->navigator.openGrid(QStringLiteral("soggetti_c"));
    auto *list = qobject_cast<SoggettiGrid_F *>(nav->navigator.activeForm());
    ASSERT_NE(list, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(list->baseGrid()->recordCount(), 0);

    WhenShown<TipoSoggetto_f> kind([](TipoSoggetto_f &dialog) {
        dialog.PersonaFisica_O->setChecked(true);
        dialog.OK_B->click();
    });
    UserInput::click(list->findChild<HoverControl *>(QStringLiteral("BtnNuovo")));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm()) != nullptr; }));
    EXPECT_EQ(kind.shown, 1);
    auto *f = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());

    tab(f->QXCodiceFiscale, QString::fromLatin1(kRossi));
    EXPECT_TRUE(f->optSessoM->value());
    EXPECT_EQ(f->QXDataNascita->text(), QStringLiteral("01/01/1980"));
    EXPECT_EQ(f->QXComuneNascita->text(), QStringLiteral("Roma"));
    EXPECT_EQ(f->QXSiglaProvinciaNascita->text(), QStringLiteral("RM"));
    fill(f);
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_TRUE(desk->shown().isEmpty()) << desk->messages().join(QLatin1Char('\n')).toStdString();

    const QString id = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto"));
    EXPECT_EQ(value(QStringLiteral("SELECT TipoSoggetto || '/' || Denominazione || '/' || idSoggettoRegarch FROM Soggetto")),
              QStringLiteral("1/Rossi Mario/-%1").arg(id));
    // The form is ready for the next client.
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString());
    EXPECT_TRUE(f->optSessoM->value());
    EXPECT_TRUE(f->optIdentificazioneDiretta->value());

    // Back on the list, the client is there.
    nav->navigator.closeForm(f);
    ASSERT_EQ(nav->navigator.activeForm(), list);
    ASSERT_TRUE(waitFor([&] { return list->baseGrid()->recordCount() == 1; }))
        << "the list shows " << list->baseGrid()->recordCount() << " rows";
    DataGrid *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
    EXPECT_EQ(grid->column(2).cellText(grid->RowBookmark(0).toInt()), QStringLiteral("Rossi Mario"));
}

// The list is closed with its window's button while the client it opened stays open:
// the client's form keeps its own key and saves the change into that client.
TEST_F(MainRoad, AClientOpenedFromTheListSavesAfterTheListIsClosed)
{
    const int id = person();
    const auto [list, f] = openFromList();
    ASSERT_NE(f, nullptr) << errors().join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(nav->navigator.closeForm(list));
    ASSERT_TRUE(waitFor([&] { return !nav->navigator.forms().contains(list); }));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(nav->navigator.activeForm(), f);
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Dora 8"));
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_TRUE(desk->shown().isEmpty()) << desk->messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT IDSoggetto || '/' || IndirizzoResidenza FROM Soggetto")),
              QStringLiteral("%1/Via Dora 8").arg(id));
}

// A client opened from the list for a change is done with once saved: its card closes and
// the list is in front again. The card empties itself for a new client after any save, and
// left open it showed an empty card still titled "- Modifica".
TEST_F(MainRoad, AClientOpenedForAChangeClosesOnceSaved)
{
    const int id = person();
    QPointer<AnagraficaPF_f> f = openFromList().second;
    ASSERT_NE(f, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
    auto *list = qobject_cast<SoggettiGrid_F *>(nav->navigator.forms().value(0));
    tab(f->QXIndirizzoResidenza, QStringLiteral("Via Dora 8"));
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_TRUE(desk->shown().isEmpty()) << desk->messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT IndirizzoResidenza FROM Soggetto WHERE IDSoggetto=%1").arg(id)), QStringLiteral("Via Dora 8"));
    EXPECT_TRUE(waitFor([&] { return f.isNull() || !nav->navigator.forms().contains(f); }))
        << "the card stayed open, titled " << (f ? f->windowTitle().toStdString() : std::string());
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(nav->navigator.activeForm(), list);
}

// A box given the focus while another window was active (a message just closed) is
// entered when the card's window becomes active again: leaving it for another box
// compares it with its own value, and "Indietro" asks nothing.
TEST_F(MainRoad, ABoxFocusedWhileAnotherWindowWasActiveLeavesNothingChanged)
{
    person();
    QPointer<AnagraficaPF_f> f = openFromList().second;
    ASSERT_NE(f, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
    nav->window.activateWindow();
    f->QXCognome->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &other; }));
    f->QXNome->setFocus(Qt::OtherFocusReason);
    other.close();
    nav->window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &nav->window; }));
    ASSERT_TRUE(f->QXNome->edit()->hasFocus());
    f->QXCognome->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();

    const int before = desk->shown().size();
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("indietro"));
    EXPECT_EQ(desk->shown().size(), before) << "nothing was changed";
    EXPECT_TRUE(waitFor([&] { return f.isNull() || !nav->navigator.forms().contains(f); }));
}

// A change typed into a box that still has the focus counts: "Indietro" from the toolbar
// (which takes no focus) asks before losing it, and No keeps the card open.
TEST_F(MainRoad, LeavingAClientWithAChangeStillInItsBoxAsksFirst)
{
    person();
    QPointer<AnagraficaPF_f> f = openFromList().second;
    ASSERT_NE(f, nullptr) << errors().join(QLatin1Char('\n')).toStdString();

    nav->window.activateWindow();
    f->QXIndirizzoResidenza->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->QXIndirizzoResidenza->edit()->hasFocus());
    f->QXIndirizzoResidenza->edit()->selectAll();
    UserInput::type(f->QXIndirizzoResidenza->edit(), QStringLiteral("Via Dora 8"));

    const int before = desk->shown().size();
    desk->answer(Interaction::No);
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("indietro"));
    ASSERT_EQ(desk->shown().size(), before + 1) << "the change was lost without a question";
    EXPECT_TRUE(desk->shown().last().text.startsWith(QStringLiteral("Proseguendo con l'operazione andranno perdute")));
    EXPECT_TRUE(nav->navigator.forms().contains(f));

    desk->answer(Interaction::Yes);
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("indietro"));
    EXPECT_TRUE(waitFor([&] { return !nav->navigator.forms().contains(f); }));
}

// Esc undoes what was typed, never the value read from the database: clicked into
// straight after opening the card, a box keeps it, and leaving asks nothing. A one-line
// box takes a pasted CR LF as a blank, so the address is stored on one line.
TEST_F(MainRoad, EscOnABoxOfAStoredClientKeepsItsValue)
{
    const int id = person();   // Rossi Mario
    QPointer<AnagraficaPF_f> f = openFromList().second;
    ASSERT_NE(f, nullptr) << errors().join(QLatin1Char('\n')).toStdString();

    // The card active with the focus in its first box; then the operator clicks into each.
    nav->window.activateWindow();
    f->QXCodiceFiscale->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    for (QXTextBox *box : {f->QXCognome, f->QXAttivitàSvolta}) {
        const QString stored = box->text();
        ASSERT_FALSE(stored.isEmpty()) << box->objectName().toStdString();
        box->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->edit()->hasFocus());
        box->edit()->moveCursor(QTextCursor::End);
        UserInput::type(box->edit(), QStringLiteral("x"));
        UserInput::press(box->edit(), Qt::Key_Escape);
        EXPECT_EQ(box->text(), stored) << box->objectName().toStdString();
    }
    // With nothing left to undo, Esc leaves the card as "Indietro" does: nothing changed,
    // so nothing is asked.
    f->QXNome->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(nav->navigator.forms().contains(f));
    const int before = desk->shown().size();
    UserInput::press(f->QXNome->edit(), Qt::Key_Escape);
    EXPECT_EQ(desk->shown().size(), before) << "nothing was changed";
    EXPECT_TRUE(waitFor([&] { return !nav->navigator.forms().contains(f); }));
    EXPECT_EQ(value(QStringLiteral("SELECT Cognome || '/' || AttivitaLavorativa FROM Soggetto WHERE IDSoggetto=%1").arg(id)),
              QStringLiteral("Rossi/Dipendente"));

    f = openFromList().second;
    ASSERT_NE(f, nullptr);
    f->QXCodiceFiscale->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    f->QXCognome->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    UserInput::type(f->QXCognome->edit(), QStringLiteral("Neri"));
    UserInput::press(f->QXCognome->edit(), Qt::Key_Escape);
    EXPECT_EQ(f->QXCognome->textMaskered(), QStringLiteral("Rossi")) << "what was typed is undone";
    f->QXIndirizzoResidenza->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QApplication::clipboard()->setText(QStringLiteral("Via Dora 8\r\nTorino\r\n"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(f->QXIndirizzoResidenza->edit(), &paste);
    f->QXNome->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_EQ(value(QStringLiteral("SELECT Cognome || '/' || IndirizzoResidenza FROM Soggetto WHERE IDSoggetto=%1").arg(id)),
              QStringLiteral("Rossi/Via Dora 8 Torino"))
        << desk->messages().join(QLatin1Char('\n')).toStdString();
}

// The road of a new company: its representative and a second owner created on the spot
// with the natural-person form, both coming back by their keys.
class CompanyRoad : public CompanyFormFixture
{
protected:
    void SetUp() override
    {
        CompanyFormFixture::SetUp();
        nav->host.classes[QStringLiteral("SOGGETTI_C")] = [] { return new Soggetti_C; };
        nav->host.grids[QStringLiteral("SOGGETTI_C")] = [] { return new SoggettiGrid_F; };
    }
    AnagraficaPF_f *personForm(AnagraficaPG_f *company) const
    {
        auto *person = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());
        EXPECT_NE(person, nullptr) << "the company's form asked for a new person";
        EXPECT_NE(qobject_cast<QWidget *>(person), qobject_cast<QWidget *>(company));
        return person;
    }
};

TEST_F(CompanyRoad, ANewCompanyWithOwnersMadeOnTheSpotIsStoredAndReadBack)
{
    nav->navigator.openGrid(QStringLiteral("soggetti_c"));
    auto *list = qobject_cast<SoggettiGrid_F *>(nav->navigator.activeForm());
    ASSERT_NE(list, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
    WhenShown<TipoSoggetto_f> kind([](TipoSoggetto_f &dialog) {
        dialog.Societa_O->setChecked(true);
        dialog.OK_B->click();
    });
    UserInput::click(list->findChild<HoverControl *>(QStringLiteral("BtnNuovo")));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<AnagraficaPG_f *>(nav->navigator.activeForm()) != nullptr; }));
    auto *f = qobject_cast<AnagraficaPG_f *>(nav->navigator.activeForm());
    EXPECT_EQ(f->baseForm()->mode(), 0);

    // The VAT number becomes the tax code, the domicile the registered office.
    tab(f->QXPartitaIVA, QString::fromLatin1(kVat));
    enter(f->QXCodiceFiscale);
    leave(f->QXCodiceFiscale);
    EXPECT_EQ(f->QXCodiceFiscale->text(), QString::fromLatin1(kVat));
    tab(f->qxDenominazione, QStringLiteral("Alfa Servizi"));
    tab(f->QXNaturaGiuridica, QStringLiteral("SRL"));
    tab(f->QXSettoreInteresse, QStringLiteral("Commercio"));
    tab(f->QXDataCostituzione, QStringLiteral("01/03/2010"));
    tab(f->QXDataIdentificazione, QStringLiteral("10/01/2024"));
    tab(f->QXInformazioniAcquisiteDa, QStringLiteral("Identificazione diretta"));
    tab(f->QXIndirizzoRes, QStringLiteral("Via Po 3"));
    tab(f->QXCAPRes, QStringLiteral("10121"));
    EXPECT_EQ(f->QXComuneRes->text(), QStringLiteral("Torino"));
    for (QXTextBox *box : {f->QXIndirizzoLegale, f->QXCAPSedeLegale, f->QXComuneLegale, f->QXProvinciaLegale,
                           f->QXSiglaProvinciaLegale, f->QXPaeseEstero}) {
        enter(box);
        leave(box);
    }
    EXPECT_EQ(f->QXIndirizzoLegale->text(), QStringLiteral("Via Po 3"));
    EXPECT_EQ(f->QXCAPSedeLegale->text(), QStringLiteral("10121"));
    EXPECT_EQ(f->QXComuneLegale->text(), QStringLiteral("Torino"));
    EXPECT_EQ(f->QXSiglaProvinciaLegale->text(), QStringLiteral("TO"));

    // F5 in the representative's box: a person made on the spot is the representative and an owner.
    f->QXRappresentanteLegale->setFocus();
    QCoreApplication::processEvents();
    UserInput::press(f->QXRappresentanteLegale->edit(), Qt::Key_F5);
    AnagraficaPF_f *rossi = personForm(f);
    ASSERT_NE(rossi, nullptr);
    fill(rossi);
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    const QString rossiId = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE CodiceFiscale = '%1'").arg(QString::fromLatin1(kRossi)));
    ASSERT_FALSE(rossiId.isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(nav->navigator.forms().contains(rossi)) << "the representative's form closes once saved";
    EXPECT_EQ(nav->navigator.activeForm(), f);
    EXPECT_EQ(f->QXRappresentanteLegale->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(f->lblDescrizioneCodiceFiscale->text(), QString::fromLatin1(kRossi));
    EXPECT_EQ(f->lblIndirizzoCompleto->text(), QStringLiteral("Via Po 3 - Torino - Torino(TO)"));
    EXPECT_EQ(owners(f), QStringList{QStringLiteral("K%1=Rossi Mario (%2)").arg(rossiId, QString::fromLatin1(kRossi))});

    // The owner's image button: the second person comes back into the list by its key.
    const QString bianchi = ModuloMain::fnCalcolaCodiceFiscale("Bianchi", "Lucia", "19850801", "F", "L219");
    UserInput::click(f->NuovoTitolareEffettivo_I);
    AnagraficaPF_f *lucia = personForm(f);
    ASSERT_NE(lucia, nullptr);
    EXPECT_FALSE(f->QXTitolareTemp->isVisibleTo(f)) << "no empty box shows under the list meanwhile";
    fill(lucia, bianchi);
    lucia->optSessoF->setValue(true);
    tab(lucia->QXNome, QStringLiteral("Lucia"));
    tab(lucia->QXCognome, QStringLiteral("Bianchi"));
    tab(lucia->QXDataNascita, QStringLiteral("01/08/1985"));
    tab(lucia->QXComuneNascita, QStringLiteral("Torino"));
    tab(lucia->QXSiglaProvinciaNascita, QStringLiteral("TO"));
    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    const QString luciaId = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE CodiceFiscale = '%1'").arg(bianchi));
    ASSERT_FALSE(luciaId.isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(nav->navigator.forms().contains(lucia)) << "the owner's form closes once saved";
    EXPECT_EQ(nav->navigator.activeForm(), f);
    EXPECT_EQ(owners(f), (QStringList{QStringLiteral("K%1=Rossi Mario (%2)").arg(rossiId, QString::fromLatin1(kRossi)),
                                      QStringLiteral("K%1=Bianchi Lucia (%2)").arg(luciaId, bianchi)}));
    EXPECT_EQ(f->QXTitolareTemp->text(), QString()) << "the hidden box keeps no name";
    EXPECT_TRUE(f->modifiche().bDatiModificati) << "the nested form's save leaves the company's changes";

    nav->navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
    EXPECT_TRUE(desk->shown().isEmpty()) << desk->messages().join(QLatin1Char('\n')).toStdString();
    const QString id = value(QStringLiteral("SELECT IDSoggetto FROM Soggetto WHERE TipoSoggetto = 2"));
    ASSERT_FALSE(id.isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Denominazione || '/' || idSoggettoRegarch || '/' || IDRappresentanteLegale || '/' || "
                                   "ComuneSedeLegale || '/' || lnkNaturaGiuridica || '/' || TipoIdentificazione FROM Soggetto WHERE IDSoggetto = %1")
                        .arg(id)),
              QStringLiteral("Alfa Servizi/-%1/%2/Torino/30/2").arg(id, rossiId));
    EXPECT_EQ(storedOwners(id.toInt()), rossiId + QLatin1Char(',') + luciaId);
    EXPECT_EQ(f->QXPartitaIVA->text(), QString()) << "the form is ready for the next client";
    EXPECT_EQ(f->ListaTitolari_L->count(), 0);
    EXPECT_FALSE(f->lblRimuoviTitolare->isEnabled());

    AnagraficaPG_f *read = openCompany(id.toInt());
    EXPECT_EQ(read->QXRappresentanteLegale->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(owners(read), (QStringList{QStringLiteral("K%1=Rossi Mario (%2)").arg(rossiId, QString::fromLatin1(kRossi)),
                                         QStringLiteral("K%1=Bianchi Lucia (%2)").arg(luciaId, bianchi)}));
    EXPECT_FALSE(read->modifiche().bDatiModificati);
}

} // namespace
