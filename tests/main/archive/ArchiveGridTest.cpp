#include "main/archive/Regarch_C.h"
#include "main/archive/Regarch_F.h"
#include "main/search/FiltroRicerca_f.h"
#include "platform/navigator/GridQuery.h"
#include "platform/navigator/IFormPrintable.h"
#include "tests/main/archive/ArchiveFixture.h"
#include "platform/common/SettingsCollection.h"
#include "platform/report/ReportControl.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDesktop.h"

#include <QAction>
#include <QMenu>

namespace {

using ArchiveGrid = ArchiveGrids;

const QStringList kShown{"Numero", "idStato", "Importo", "DataR"};

// Every version: superseded, in force after a change, cancelled, in force, changed name.
TEST_F(ArchiveGrid, EveryVersionWithItsStateAndColour)
{
    const int rettificata = registered({{bianchi}, {verdi}});
    const int annullata = registered({{verdi}});
    registered({{alfa}}, {{"ImportoEuro", 0.0}, {"IDValute", 0}, {"ImportoIndeterminato", 1}});
    const int nome = registered({{bianchi}});
    auto engine = Regarch::createManager();
    const int copia = engine->RecuperaPrestazione(rettificata);
    engine->ModificaPrestazione(copia, rettificata, QStringLiteral("20240401"));
    ASSERT_FALSE(engine->lastCallFailed()) << errors();
    engine->EliminaPrestazione(annullata, QStringLiteral("20240402"));
    ASSERT_FALSE(engine->lastCallFailed()) << errors();
    execute(QStringLiteral("UPDATE regarchPrestazioni SET idStato = '4' WHERE idPrestazione = ?"), {KvValue(nome)});

    auto *form = openGrid<Regarch_F>(QStringLiteral("regarch_c"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Regarch"));
    EXPECT_EQ(rows(form, kShown), (QStringList{"000001|1|15.000,00|01/04/2024|#000000", "000001|3|15.000,00|01/04/2024|#c0c0c0",
                                               "000002|2|15.000,00|02/04/2024|#ff4040", "000003|0|non determinabile|        |#000000",
                                               "000004|4|15.000,00|        |#0000ff"}));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages();

    // "filtro" opens the archive search; a filter text replaces the statement's FROM clause.
    navigator().PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages();
    auto *filter = qobject_cast<FiltroRicerca_f *>(navigator().activeForm());
    ASSERT_NE(filter, nullptr);
    filter->QXPrestazione->setText(QStringLiteral("nessuna prestazione così"));
    navigator().PressButton(Navigator::FilterToolbar, QStringLiteral("Applica Filtro"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages();
    EXPECT_EQ(form->baseGrid()->recordCount(), 0) << "the search's own text reaches the archive grid";
    navigator().PressButton(Navigator::GridToolbar, QStringLiteral("Annulla Filtro"));
    EXPECT_EQ(form->baseGrid()->recordCount(), 5);
    form->baseGrid()->applyFilter(QStringLiteral(
        "FROM (regarch.regarchPrestazioni LEFT JOIN regarch.regarchSoggetti SOGGETTO  ON regarchPrestazioni.idSoggetto = "
        "SOGGETTO.idCodice ) LEFT JOIN regarch.regarchSoggetti CLIENTE  ON regarchPrestazioni.idCliente = CLIENTE.idCodice  "
        "WHERE CLIENTE.Denominazione = 'VERDI ANNA'"));
    EXPECT_EQ(rows(form, kShown), (QStringList{"000001|1|15.000,00|01/04/2024|#000000", "000001|3|15.000,00|01/04/2024|#c0c0c0",
                                               "000002|2|15.000,00|02/04/2024|#ff4040"}));
}

// The cards through the program's own dispatch, written to PDF and read back.
TEST_F(ArchiveGrid, TheCardsOfTheCurrentRowAndOfAllRowsArePrinted)
{
    folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
    CommonApplication::instance().environment().ReadFolders();
    QString text;
    navigator().setReportOutput({[&](QObject *report) {
                                     const QString file = folder.file(QStringLiteral("scheda.pdf"));
                                     qobject_cast<ReportControl *>(report)->ExportPdf(file);
                                     text = PdfText::pages(file).join(QLatin1Char(' '));
                                 },
                                 {}});
    registered({{bianchi}}, {{"Descrizione", "Perizia"}});
    const int second = registered({{verdi}}, {{"Descrizione", "Revisione"}});
    auto *form = openGrid<Regarch_F>(QStringLiteral("regarch_c"));
    ASSERT_NE(form, nullptr);
    select(form, second);
    form->mnuCorrente_Click();
    EXPECT_TRUE(text.contains(QStringLiteral("REVISIONE"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("PERIZIA"))) << text.toStdString();
    form->mnuTutte_Click();
    EXPECT_TRUE(text.contains(QStringLiteral("REVISIONE")) && text.contains(QStringLiteral("PERIZIA"))) << text.toStdString();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages();
}

// A print form that keeps what it was asked.
class SchedaAsked : public QWidget, public IFormPrintable
{
public:
    explicit SchedaAsked(QStringList &asked) : m_asked(asked) {}
    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override { m_parameters->Add(QStringLiteral("IDProgressivo")); }
    bool OpenReport() override
    {
        m_asked << m_parameters->item(QStringLiteral("IDProgressivo")).value().toString();
        return false;
    }
    QObject *reportObject() override { return nullptr; }
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return nullptr; }
    void setBasePrint(PrintBase *) override {}
    QWidget *form() override { return this; }

private:
    QStringList &m_asked;
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};

// The archive grid on a desk whose dispatch makes the service card by its name.
class ArchiveCards : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        work = std::make_unique<WorkingServices>(CommonApplication::instance().databaseManager());
        desk2.host.classes[QStringLiteral("REGARCH_C")] = [] { return new Regarch_C; };
        desk2.host.grids[QStringLiteral("REGARCH_C")] = [] { return new Regarch_F; };
        desk2.host.classes[QStringLiteral("SCHEDAPRESTAZIONE_PRN")] = [this] { return new SchedaAsked(asked); };
    }
    Regarch_F *open()
    {
        desk2.navigator.openGrid(QStringLiteral("regarch_c"));
        return qobject_cast<Regarch_F *>(desk2.navigator.activeForm());
    }
    int registered()
    {
        const int person = work->addPerson();
        auto engine = Regarch::createManager();
        engine->SalvaRegistrazione(work->addService({{person}}));
        EXPECT_FALSE(engine->lastCallFailed()) << errors().join(u'\n').toStdString();
        return CommonApplication::instance().databaseManager().regarchConnection()
            .OpenRecordset(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni"))->field(0).value().toInt();
    }
    QStringList shown(const char *kind) const
    {
        QStringList texts;
        for (const auto &item : desk->shown())
            if (item.kind == QLatin1String(kind))
                texts << (item.entries.isEmpty() ? item.text : item.entries.last().description);
        return texts;
    }

    std::unique_ptr<WorkingServices> work;
    NavigatorDesk desk2;
    QStringList asked;
};

TEST_F(ArchiveCards, TheCardsOfTheCurrentRowAndOfAllRowsShown)
{
    // An empty grid: the print button does nothing.
    Regarch_F *empty = open();
    ASSERT_NE(empty, nullptr);
    desk2.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    EXPECT_TRUE(shown("popup").isEmpty());
    desk2.navigator.closeForm(empty);

    const int first = registered();
    const int second = registered();
    const int third = registered();
    Regarch_F *form = open();
    ASSERT_NE(form, nullptr);
    qobject_cast<DataGrid *>(form->controlGrid())->setBookmark(qobject_cast<DataGrid *>(form->controlGrid())->RowBookmark(1).toInt());
    desk->answer(QStringLiteral("Prestazione selezionata"));
    desk2.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("stampa"));
    EXPECT_EQ(shown("popup"), QStringList{"Prestazione selezionata\nTutte le prestazioni visualizzate"});
    form->mnuTutte_Click();
    EXPECT_EQ(asked, (QStringList{QString::number(second), QStringLiteral("%1,%2,%3").arg(first).arg(second).arg(third)}));
    // The current row stays where it was.
    EXPECT_EQ(qobject_cast<DataGrid *>(form->controlGrid())->bookmark().toInt(), qobject_cast<DataGrid *>(form->controlGrid())->RowBookmark(1).toInt());
}

TEST_F(ArchiveCards, TheShortGuideOpensOrWhyNotIsExplained)
{
    Regarch_F *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(desk2.navigator.shownButtons().contains(QStringLiteral("miniguida"))) << desk2.navigator.shownButtons().join(u' ').toStdString();
    {
        TestDesktop desktop;
        desktop.associate(QStringLiteral("visore"));
        desk2.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("miniguida"));
        EXPECT_EQ(desktop.calls(), QByteArray(KV_BIN_DIR "/miniguida.pdf|\n")) << "the guide the build made";
        EXPECT_TRUE(shown("errors").isEmpty()) << shown("errors").join(u'\n').toStdString();
    }

    TempFolder empty;
    CommonApplication::instance().environment().setProgramFolder(empty.path());
    desk2.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("miniguida"));
    const QStringList errors = shown("errors");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("miniguida.pdf"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("Il file indicato non è stato trovato."))) << errors[0].toStdString();
}

} // namespace
