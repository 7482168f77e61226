#include "tests/main/reports/ReportFixture.h"

#include "main/controls/HoverControl.h"
#include "main/reports/InserimentoSgnGrid_f.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/navigator/MenuBase.h"

namespace {

class ChoiceGrid : public ReportForm
{
protected:
    InserimentoSgnGrid_f *openChoice()
    {
        MenuBase menu(&navigator(), QStringLiteral("MenuSegnalazioni.html"));
        EXPECT_TRUE(menu.ExecuteUrl(QStringLiteral("#kv:grid:inserimentosegnalazioni_c")));
        auto *form = qobject_cast<InserimentoSgnGrid_f *>(navigator().activeForm());
        EXPECT_NE(form, nullptr) << errors();
        return form;
    }
    static DataGrid *grid(InserimentoSgnGrid_f *form) { return form->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }
    // Each row: its number, description and archive id.
    static QStringList rows(InserimentoSgnGrid_f *form)
    {
        QStringList found;
        DataGrid *g = grid(form);
        QAbstractItemModel *model = g->model();
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        for (int row = 0; row < model->rowCount(); ++row) {
            const int bookmark = g->RowBookmark(row).toInt();
            QStringList cells;
            for (const char *field : {"Numero", "Descrizione", "IDPrestazione"})
                cells << g->column(form->baseGrid()->ColumnIndex(QString::fromLatin1(field))).cellValue(bookmark).toString();
            found << cells.join(QLatin1Char('|'));
        }
        return found;
    }
    static void tick(InserimentoSgnGrid_f *form, int id)
    {
        const int bookmark = bookmarkOf(grid(form), form->baseGrid(), QStringLiteral("IDPrestazione"), id);
        grid(form)->setBookmark(bookmark);
        form->ToggleCheckValue(bookmark);
    }
    static void nuovo(InserimentoSgnGrid_f *form)
    {
        emit form->findChild<HoverControl *>(QStringLiteral("BtnNuovo"))->Click();
    }
};

TEST_F(ChoiceGrid, TheTickedRegistrationsStartANewReport)
{
    const int rossi = work->addPerson({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Denominazione", "Rossi Mario"}});
    const int multipla = registered({{bianchi}, {verdi}, {rossi}}, {{"Descrizione", "Compravendita"}});
    const int legata = registered({{verdi, alfa, QStringLiteral("1")}}, {{"Descrizione", "Consulenza"}});
    const int annullata = registered({{bianchi}}, {{"Descrizione", "Perizia"}});
    Regarch::createManager()->EliminaPrestazione(annullata, QStringLiteral("20240402"));

    InserimentoSgnGrid_f *form = openChoice();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Inserimento Segnalazioni Sospette"));
    EXPECT_TRUE(form->findChild<HoverControl *>(QStringLiteral("BtnNuovo"))->isVisible());
    EXPECT_FALSE(form->findChild<HoverControl *>(QStringLiteral("BtnModifica"))->isVisible());
    // One row per registration in force, the multiple one once; the cancelled one is gone.
    EXPECT_EQ(rows(form), (QStringList{QStringLiteral("000001|COMPRAVENDITA|%1").arg(multipla),
                                       QStringLiteral("000002|CONSULENZA|%1").arg(legata)}));

    nuovo(form);
    EXPECT_TRUE(shownMessages().contains(QStringLiteral("Per proseguire è necessario selezionare una prestazione"))) << shownMessages();

    tick(form, legata);
    tick(form, multipla);
    nuovo(form);
    auto *report = qobject_cast<Segnalazioni_f *>(navigator().activeForm());
    ASSERT_NE(report, nullptr) << shownMessages();
    EXPECT_EQ(report->statoForm(), 0);
    EXPECT_EQ(report->cltID().Item(1).toInt(), legata) << "in the order ticked";
    EXPECT_EQ(report->cltID().Item(2).toInt(), multipla);
    EXPECT_EQ(report->cltID().Count(), 4);
    EXPECT_TRUE(form->Selezione().isEmpty()) << "the ticks are cleared";
    child<QXTextBox>(report, "txtMotivoSegnalazione")->setText(QStringLiteral("Contanti"));
    child<QXTextBox>(report, "QXDestinatario")->setText(QStringLiteral("UIF"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome FROM sgnQuadroF")), QStringList{"VERDI"});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnQuadroE")), QStringLiteral("1"));
    navigator().closeForm(report);

    // A registration reported already asks first; "No" keeps the ticks and opens nothing.
    form = qobject_cast<InserimentoSgnGrid_f *>(navigator().activeForm());
    ASSERT_NE(form, nullptr);
    tick(form, multipla);
    desk->answer(Interaction::No);
    nuovo(form);
    EXPECT_TRUE(shownMessages().contains(QStringLiteral("La prestazione è già stata segnalata con il numero 1\r\n"
                                                        "Si desidera proseguire comunque?")))
        << shownMessages();
    EXPECT_EQ(navigator().activeForm(), form);
    EXPECT_EQ(form->Selezione().size(), 1);
}

TEST_F(ChoiceGrid, ARectifiedRegistrationIsFoundUnderTheStartOfItsChain)
{
    const int row = registered({{bianchi}}, {{"Descrizione", "Perizia"}});
    ASSERT_TRUE(saveNew({row}, QStringLiteral("10/05/2024"))) << shownMessages();
    auto engine = Regarch::createManager();
    const int copia = engine->RecuperaPrestazione(row);
    engine->ModificaPrestazione(copia, row, QStringLiteral("20240601"));
    const int rettifica = value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt();
    ASSERT_NE(rettifica, row);
    EXPECT_EQ(InserimentoSgnGrid_f::leggiCollegata(rettifica), row);

    // A chain that turns back on itself stops with its message instead of looping.
    execute(QStringLiteral("UPDATE regarchPrestazioni SET idRettificato = %1 WHERE idPrestazione = %2").arg(rettifica).arg(row));
    ErrorReporter::instance().Clear();
    EXPECT_EQ(InserimentoSgnGrid_f::leggiCollegata(rettifica), 0);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);
    ErrorReporter::instance().Clear();
    execute(QStringLiteral("UPDATE regarchPrestazioni SET idRettificato = 0 WHERE idPrestazione = %1").arg(row));

    InserimentoSgnGrid_f *form = openChoice();
    ASSERT_NE(form, nullptr);
    tick(form, rettifica);
    desk->answer(Interaction::Yes);
    nuovo(form);
    EXPECT_TRUE(shownMessages().contains(QStringLiteral("La prestazione è già stata segnalata con il numero 1\r\n"
                                                        "Si desidera proseguire comunque?")))
        << shownMessages();
    auto *report = qobject_cast<Segnalazioni_f *>(navigator().activeForm());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->cltID().Item(1).toInt(), row) << "the first registration of the chain";
}

} // namespace
