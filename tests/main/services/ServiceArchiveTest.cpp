#include "main/clients/AnagraficaPF_f.h"
#include "main/clients/TipoSoggetto_f.h"
#include "tests/main/services/ServiceFormFixture.h"
#include "tests/support/WhenShown.h"

#include <QRadioButton>

namespace {

using Archive = ServiceForm;

// A member of a split group is rectified as a group: every service of the group in
// force again under the number, the edited one last, all of kind 1.
TEST_F(Archive, AMemberOfASplitGroupIsRectifiedWithItsGroup)
{
    QList<int> services;
    for (const int client : {bianchi, verdi})
        services << work->addService({{client}}, {{"ImportoEuro", 6000.0}});
    auto engine = Regarch::createManager();
    engine->SalvaRegistrazioni(services, true);
    ASSERT_FALSE(engine->lastCallFailed()) << errors();
    const int first = value(QStringLiteral("SELECT MIN(idPrestazione) FROM regarchPrestazioni")).toInt();

    Prestazione_F *f = openRegistered(first);
    ASSERT_NE(f, nullptr);
    tab(f->Totale_T, QStringLiteral("5000"));
    typePin(QStringLiteral("12345"));
    typeDate(QStringLiteral("01/04/2024"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(column(QStringLiteral("SELECT idFrazione || ' ' || TipoRegistrazione || ' ' || Multipla || ' ' || Importo FROM regarchPrestazioni"
                                    " WHERE idStato IN (0, 1, 4) ORDER BY idFrazione")),
              QStringList({QStringLiteral("1 1 %1 6000.0").arg(services.at(1)), QStringLiteral("2 1 %1 5000.0").arg(services.at(0))}));
}

// Nothing changed, or the end date emptied: no question, the end date written (a blank
// for none) into the rows in force of the service.
TEST_F(Archive, AnUnchangedOrEmptiedEndDateAsksNothing)
{
    const int row = registered({{bianchi}, {verdi}});
    for (const QString &end : {QStringLiteral("30/06/2024"), QString()}) {
        SCOPED_TRACE(end.toStdString());
        Prestazione_F *f = openRegistered(value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt());
        ASSERT_NE(f, nullptr);
        if (end.isEmpty())
            tab(f->DataFinePrestazione_T, QString());
        ASSERT_TRUE(save()) << shownMessages();
        navigator().closeForm(f);
    }
    EXPECT_TRUE(pinQuestions.isEmpty());
    EXPECT_TRUE(dateQuestions.isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT idStato || '[' || DataFinePrestazione || ']' FROM regarchPrestazioni ORDER BY idPrestazione")),
              QStringList({QStringLiteral("0[ ]"), QStringLiteral("0[ ]")}));
    EXPECT_EQ(row, value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt());
}

// An end date that does not exist is refused at the save: the archive keeps its end date
// and nothing is asked or written.
TEST_F(Archive, AnImpossibleEndDateLeavesTheArchivesEndDateAsItWas)
{
    registered({{bianchi}, {verdi}});
    execute(QStringLiteral("UPDATE regarchPrestazioni SET DataFinePrestazione = '20240630'"));
    const QStringList before = column(QStringLiteral("SELECT idPrestazione || '|' || idStato || '|' || DataFinePrestazione FROM regarchPrestazioni"));
    Prestazione_F *f = openRegistered(value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt());
    ASSERT_NE(f, nullptr);
    tab(f->DataFinePrestazione_T, QStringLiteral("31022024"));
    EXPECT_FALSE(save());
    EXPECT_EQ(shownMessages().last(), QStringLiteral("La data [Data fine prestazione] «31/02/2024» non è valida."));
    EXPECT_TRUE(pinQuestions.isEmpty());
    EXPECT_TRUE(dateQuestions.isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT idPrestazione || '|' || idStato || '|' || DataFinePrestazione FROM regarchPrestazioni")), before);
    EXPECT_EQ(f->DataFinePrestazione_T->textMaskered(), QStringLiteral("31/02/2024")) << "what was typed stays in sight";
    navigator().closeForm(f);
}

// The end date changed alone is written without the engine, and refused as the engine refuses
// it: an end before the service's day; a planned end after today is written.
TEST_F(Archive, AnEndDateBeforeTheServiceIsRefusedAndAPlannedOneWritten)
{
    registered({{bianchi}});
    const QString rows = QStringLiteral("SELECT idPrestazione || '|' || idStato || '|' || DataFinePrestazione FROM regarchPrestazioni");
    const QStringList before = column(rows);
    Prestazione_F *f = openRegistered(value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt());
    ASSERT_NE(f, nullptr);
    tab(f->DataFinePrestazione_T, QStringLiteral("14032024"));
    EXPECT_FALSE(save());
    EXPECT_TRUE(shownMessages().join('\n').contains(
        QStringLiteral("La data di fine prestazione 14/03/2024 è precedente alla data della prestazione 15/03/2024!")))
        << shownMessages();
    EXPECT_EQ(column(rows), before);

    tab(f->DataFinePrestazione_T, QStringLiteral("31122099"));
    ASSERT_TRUE(save()) << shownMessages();
    EXPECT_EQ(value(QStringLiteral("SELECT DataFinePrestazione FROM regarchPrestazioni")), QStringLiteral("20991231"));
    EXPECT_TRUE(pinQuestions.isEmpty());
    navigator().closeForm(f);
}

// An archived amount of 0 is the undetermined amount; a key without a row opens nothing.
TEST_F(Archive, AZeroAmountOpensUndeterminedAndAMissingCopyIsRefused)
{
    const int row = registered({{bianchi}}, {{"ImportoEuro", 0.0}, {"IDValute", 0}, {"ImportoIndeterminato", 1}});
    Prestazione_F *f = openRegistered(row);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->NonDeterminabile_B->value());
    EXPECT_FALSE(f->Valuta_T->isEnabled());
    EXPECT_EQ(f->Valuta_T->text(), QString());
    EXPECT_EQ(f->Totale_T->text(), QStringLiteral("0,00"));
    navigator().closeForm(f);

    grid = std::make_unique<TestGridClass>();
    grid->setFormAction(QStringLiteral("prestazione_f"));
    grid->fieldsClass()->Add(QStringLiteral("IDPrestazione")).setValue(999);
    navigator().RunDataEntryForm(1, grid.get());
    if (auto *opened = qobject_cast<Prestazione_F *>(navigator().activeForm())) {
        EXPECT_TRUE(opened->righePersone().isEmpty());
        EXPECT_EQ(opened->Causale_T->text(), QString());
    }
    const QStringList shown = shownMessages();
    EXPECT_TRUE(shown.contains(QStringLiteral("La prestazione richiesta non è presente."))) << shown;
}

// F5 in the client's box enters a new client on the spot, through the client form.
TEST_F(Archive, ANewClientIsEnteredOnTheSpot)
{
    Prestazione_F *f = openNew();
    ASSERT_NE(f, nullptr);
    f->NuovoConferma_B->click();
    {
        WhenShown<TipoSoggetto_f> kind([](TipoSoggetto_f &dialog) { dialog.Annulla_B->click(); });
        emit f->baseForm()->FastInsert(QStringLiteral("Cliente_T"));
        EXPECT_EQ(kind.shown, 1);
        EXPECT_EQ(navigator().activeForm(), f) << "Annulla opens nothing";
        emit f->baseForm()->FastInsert(QStringLiteral("Causale_T"));
        EXPECT_EQ(kind.shown, 1) << "other boxes are ignored";
    }
    WhenShown<TipoSoggetto_f> kind([](TipoSoggetto_f &dialog) {
        dialog.PersonaFisica_O->setChecked(true);
        dialog.OK_B->click();
    });
    emit f->baseForm()->FastInsert(QStringLiteral("soggetto_t"));
    EXPECT_EQ(kind.shown, 1);
    EXPECT_NE(qobject_cast<AnagraficaPF_f *>(navigator().activeForm()), nullptr) << shownMessages();
    // The service begun asks before it goes with the rest.
    desk->answer(Interaction::Yes);
}

} // namespace
