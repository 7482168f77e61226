#include "main/controls/QXTextBox.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormGridable.h"
#include "shared/system/Utility.h"
#include "tests/main/search/SearchFixture.h"
#include "tests/support/UserInput.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowCheck.h"

#include <QLabel>

namespace {

using FiltroForm = ArchiveSearch;

bool enabled(QWidget *w)
{
    return w->isEnabledTo(w->window());
}

TEST_F(FiltroForm, OpensOnTheServicesWithNothingExcluded)
{
    form->show();
    EXPECT_TRUE(form->optPrestazione->value());
    EXPECT_TRUE(form->fraHandlePrestazione->isVisible());
    EXPECT_FALSE(form->fraHandleClienti->isVisible());
    EXPECT_FALSE(form->fraHandleSoggetto->isVisible());
    EXPECT_FALSE(form->optAND->value() || form->optOR->value());
    double amount = -1;
    EXPECT_TRUE(LocaleNumber::read(form->QXDaImportoPrestazione->text(), &amount) && amount == 0);
    EXPECT_TRUE(form->clienti.tutti->value() && form->soggetti.tutti->value());
    EXPECT_FALSE(enabled(form->clienti.tipoDocumento) || enabled(form->soggetti.rilasciatoDa));
    EXPECT_FALSE(enabled(form->QXDaDataPrestazione));
    EXPECT_EQ(form->controlsManager().lookUps().size(), 24);

    UserInput::click(form->cmdAltroPrestazione);
    EXPECT_TRUE(form->fraHandleClienti->isVisible());
    EXPECT_FALSE(form->fraHandlePrestazione->isVisible());
    EXPECT_EQ(WindowCheck::problems(form), QStringList()) << "the clients' tab";
    UserInput::click(form->cmdAltroSoggetto);
    EXPECT_TRUE(form->fraHandleSoggetto->isVisible());
    EXPECT_FALSE(form->fraHandleClienti->isVisible());
    EXPECT_EQ(WindowCheck::problems(form), QStringList()) << "the subjects' tab";

    form->chkSoloClientiModAnnAnag->setValue(true);
    EXPECT_TRUE(enabled(form->QXDaDataPrestazione));
    form->QXDaDataPrestazione->setText(QStringLiteral("01/01/2024"));
    form->chkSoloClientiModAnnAnag->setValue(false);
    EXPECT_FALSE(enabled(form->QXDaDataPrestazione));
    EXPECT_EQ(form->QXDaDataPrestazione->text(), QString());

    form->soggetti.numeroDocumento->setText(QStringLiteral("AB1"));
    form->soggetti.diretta->setValue(true);
    EXPECT_TRUE(enabled(form->soggetti.numeroDocumento));
    form->soggetti.indiretta->setValue(true);
    EXPECT_FALSE(enabled(form->soggetti.numeroDocumento));
    EXPECT_EQ(form->soggetti.numeroDocumento->text(), QStringLiteral("AB1")) << "disabled, not emptied";
}

TEST_F(FiltroForm, ACodeIsMirroredAndLocksItsTab)
{
    form->clienti.giuridiche->setValue(true);
    form->clienti.comune->setText(QStringLiteral("Roma"));
    lasciaCodice(form, form->QXCodiceCliente, QStringLiteral("CodiceClientePrestazione"), QStringLiteral("1"));
    EXPECT_EQ(form->clienti.codice->text(), QStringLiteral("1"));
    EXPECT_EQ(form->lblDenominazioneCliente->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(form->clienti.denominazione->text(), QStringLiteral("ROSSI MARIO"));
    for (const auto &[label, box] : form->clienti.personali + form->clienti.documento) {
        EXPECT_FALSE(label->isEnabled() || box->isEnabled()) << box->objectName().toStdString();
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    }
    for (OptionButton *o : {form->clienti.tutti, form->clienti.uomini, form->clienti.donne, form->clienti.diretta, form->clienti.indiretta})
        EXPECT_FALSE(o->value() || o->isEnabled()) << o->objectName().toStdString();
    EXPECT_TRUE(form->clienti.giuridiche->value()) << "the legal persons' option is not among those a code locks";

    // From the clients' tab to the services' tab.
    lasciaCodice(form, form->soggetti.codice, QStringLiteral("CodiceSoggetto"), QStringLiteral("3"));
    EXPECT_EQ(form->QXCodiceSoggettoPrestazione->text(), QStringLiteral("3"));
    EXPECT_EQ(form->lblDescrizioneSoggetto->text(), QStringLiteral("VERDI LUCA"));

    lasciaCodice(form, form->QXCodiceCliente, QStringLiteral("CodiceClientePrestazione"), QStringLiteral("   "));
    EXPECT_EQ(form->clienti.codice->text(), QString());
    for (const auto &[label, box] : form->clienti.personali)
        EXPECT_TRUE(label->isEnabled() && box->isEnabled()) << box->objectName().toStdString();
    for (const auto &[label, box] : form->clienti.documento)
        EXPECT_FALSE(box->isEnabled()) << "no identification is chosen";
    EXPECT_TRUE(form->clienti.uomini->isEnabled());
    EXPECT_FALSE(form->clienti.tutti->value());
}

TEST_F(FiltroForm, SwappedRangesWarnWhenEitherBoxIsLeft)
{
    const QString tail = QStringLiteral(" (da ... a) è stato specificato male. Invertire i valori dei campi.");
    struct Range
    {
        QXTextBox *from, *to;
        QString low, high, message;
    };
    const Range ranges[] = {
        {form->QXDaDataRegistrazione, form->QXADataRegistrazione, "01/01/2010", "31/12/2010", "L'intervallo di Data Registrazione" + tail},
        {form->QXDaPrestazioneNr, form->QXAPrestazioneNr, "3", "12", "L'intervallo di Numero Prestazione" + tail},
        {form->QXDaImportoPrestazione, form->QXAImportoPrestazione, "50", "100",
         "L'intervallo di Importi della Prestazione (da ... a) è stato specificato male. Invertire i valori dei campi."},
        {form->QXDaDataPrestazione, form->QXADataPrestazione, "01/01/2010", "31/12/2010",
         "L'intervallo di Data Prestazione Modificate/Annullate" + tail},
        {form->soggetti.daData, form->soggetti.aData, "01/01/2010", "31/12/2010", "L'intervallo di Data Soggetti Modificati/Annullati" + tail},
        {form->clienti.daData, form->clienti.aData, "01/01/2010", "31/12/2010", "L'intervallo di Data Clienti Modificati/Annullati" + tail},
    };
    const auto messages = [this] {
        QStringList texts;
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("msgbox"))
                texts << shown.text;
        return texts;
    };
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.message.toStdString());
        const int before = messages().size();
        r.from->setText(r.low);
        r.to->setText(r.high);
        emit r.from->LostFocus();
        EXPECT_EQ(messages().size(), before) << "in order";
        r.from->setText(r.high);
        r.to->setText(r.low);
        const QString typed = r.from->text();
        emit r.from->LostFocus();
        emit r.to->LostFocus();
        EXPECT_EQ(messages().mid(before), (QStringList{r.message, r.message}));
        EXPECT_EQ(r.from->text(), typed) << "nothing changed";
    }
    // An amount of 0 is no bound.
    const int before = messages().size();
    form->QXDaImportoPrestazione->setText(QStringLiteral("50"));
    form->QXAImportoPrestazione->setText(QStringLiteral("0"));
    emit form->QXAImportoPrestazione->LostFocus();
    EXPECT_EQ(messages().size(), before);
}

TEST_F(FiltroForm, RemembersItsCriteriaInTheOrderTheyDependOn)
{
    auto cache = std::make_shared<ParameterCollection>();
    form->InitCacheFilter(cache);
    ASSERT_EQ(cache->count(), 58);
    EXPECT_EQ(cache->item(12).key(), QStringLiteral("Prestazione.PiùSoggetti"));
    EXPECT_EQ(cache->item(17).key(), QStringLiteral("Soggetto.Codice"));
    EXPECT_EQ(cache->item(58).key(), QStringLiteral("Cliente.TipoDocumento"));

    form->QXDaDataRegistrazione->setText(QStringLiteral("01/04/2024"));
    form->QXPrestazione->setText(QStringLiteral("rateo"));
    form->chkPiuImporti->setValue(false);
    form->chkSoloClientiModAnnAnag->setValue(true);
    form->QXDaDataPrestazione->setText(QStringLiteral("01/10/2024"));
    form->clienti.giuridiche->setValue(true);
    form->soggetti.donne->setValue(true);
    form->soggetti.diretta->setValue(true);
    form->soggetti.numeroDocumento->setText(QStringLiteral("AB1"));
    form->clienti.comune->setText(QStringLiteral("Roma"));
    lasciaCodice(form, form->QXCodiceSoggettoPrestazione, QStringLiteral("CodiceSoggettoPrestazione"), QStringLiteral("3"));
    form->soggetti.diretta->setValue(true);
    form->soggetti.numeroDocumento->setText(QStringLiteral("AB1"));
    ASSERT_TRUE(form->SaveCacheFilter(cache));
    EXPECT_EQ(cache->item(QStringLiteral("Cliente.Sesso")).value().toString(), QStringLiteral("T")) << "legal persons save as T";
    EXPECT_EQ(cache->item(QStringLiteral("Prestazione.AImporto")).value().toString(), form->QXAImportoPrestazione->text());

    FiltroRicerca_f again;
    again.ResetCacheFilter(cache);
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(again.QXDaDataRegistrazione->text(), form->QXDaDataRegistrazione->text());
    EXPECT_EQ(again.QXPrestazione->text(), QStringLiteral("rateo"));
    EXPECT_FALSE(again.chkPiuImporti->value());
    EXPECT_TRUE(again.chkSoloClientiModAnnAnag->value());
    EXPECT_TRUE(again.QXDaDataPrestazione->isEnabledTo(&again)) << "the tick is restored before its dates";
    EXPECT_EQ(again.QXDaDataPrestazione->text(), form->QXDaDataPrestazione->text());
    EXPECT_TRUE(again.clienti.tutti->value());
    EXPECT_TRUE(again.soggetti.diretta->value());
    EXPECT_TRUE(again.soggetti.numeroDocumento->isEnabledTo(&again)) << "the identification is restored before the documents";
    EXPECT_EQ(again.soggetti.numeroDocumento->text(), QStringLiteral("AB1"));
    EXPECT_EQ(again.controlsManager().lookUp(QStringLiteral("CodiceSoggettoPrestazione")).value().toString(), QStringLiteral("3"));
    EXPECT_EQ(again.QXCodiceSoggettoPrestazione->text(), QStringLiteral("3"));
    EXPECT_EQ(again.soggetti.codice->text(), QStringLiteral("3"));
    EXPECT_EQ(again.lblDescrizioneSoggetto->text(), QString()) << "restoring runs no leave handling";
    again.setBaseFilter(&base);
    again.Applyfilter();
    EXPECT_EQ(base.filterText(), [this] {
        form->Applyfilter();
        return base.filterText();
    }()) << "the same criteria give the same text";

    // No identification chosen keeps the key's last value; an unknown sex leaves the options.
    form->soggetti.diretta->setValue(false);
    cache->item(QStringLiteral("Cliente.Sesso")).setValue(QStringLiteral("X"));
    ASSERT_TRUE(form->SaveCacheFilter(cache));
    EXPECT_EQ(cache->item(QStringLiteral("Soggetto.TipoIdentificazione")).value().toString(), QStringLiteral("Diretta"));
    cache->item(QStringLiteral("Cliente.Sesso")).setValue(QStringLiteral("X"));
    FiltroRicerca_f third;
    third.clienti.uomini->setValue(true);
    third.ResetCacheFilter(cache);
    EXPECT_TRUE(third.clienti.uomini->value());

    // A key missing: the keys before it are written, the answer is False.
    auto partial = std::make_shared<ParameterCollection>();
    partial->Add(QStringLiteral("Prestazione.DaDataRegistrazione"));
    EXPECT_FALSE(form->SaveCacheFilter(partial));
    EXPECT_EQ(partial->item(1).value().toString(), form->QXDaDataRegistrazione->text());
    ASSERT_EQ(ErrorReporter::instance().entries().size(), 1);
    EXPECT_EQ(ErrorReporter::instance().entries()[0].source, Utility::ProgramName() + ".FiltroRicerca_f.IFormFiltrable_SaveCacheFilter");
}

TEST_F(FiltroForm, FiltersTheGridThroughTheNavigatorAndShowsItsCriteriaAgain)
{
    nav.host.classes[QStringLiteral("REGISTRAZIONI_C")] = [] { return new RegistrazioniGrid_C; };
    nav.host.grids[QStringLiteral("REGISTRAZIONI_C")] = [] { return new frmGenericGrid; };
    FiltroRicerca_f *opened = nullptr;
    nav.host.forms[QStringLiteral("FILTRORICERCA_F")] = [&opened] { return opened = new FiltroRicerca_f; };
    nav.navigator.openGrid(QStringLiteral("Registrazioni_C"));
    auto *grid = dynamic_cast<IFormGridable *>(nav.navigator.activeForm());
    ASSERT_NE(grid, nullptr) << errors().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(grid->baseGrid()->recordCount(), 9);

    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    ASSERT_NE(opened, nullptr);
    UserInput::click(opened->optClienti);
    EXPECT_TRUE(opened->fraHandleClienti->isVisible());
    UserInput::click(opened->clienti.giuridiche);
    opened->QXPrestazione->setText(QStringLiteral("revisione"));
    nav.navigator.PressButton(Navigator::FilterToolbar, QStringLiteral("Applica Filtro"));
    EXPECT_EQ(grid->baseGrid()->recordCount(), 1);
    EXPECT_TRUE(waitFor([&] { return !nav.navigator.forms().contains(opened); }));

    opened = nullptr;
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->QXPrestazione->text(), QStringLiteral("revisione"));
    EXPECT_TRUE(opened->clienti.tutti->value()) << "the legal persons come back as all";
    nav.navigator.PressButton(Navigator::FilterToolbar, QStringLiteral("Applica Filtro"));
    EXPECT_EQ(grid->baseGrid()->recordCount(), 1);
}

} // namespace
