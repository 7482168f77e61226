#include "main/clients/SoggettiGrid_F.h"
#include "main/clients/Soggetti_C.h"
#include "main/clients/TipoSoggetto_f.h"
#include "main/controls/HoverControl.h"
#include "platform/controls/DataGrid.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IGridClass.h"
#include "tests/main/clients/ClientFormFixture.h"
#include "tests/support/UserInput.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WhenShown.h"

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

} // namespace
