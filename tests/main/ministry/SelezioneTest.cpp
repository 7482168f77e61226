#include "tests/main/ministry/MinisteroFixture.h"

#include "tests/support/WaitFor.h"

#include <QFile>
#include <QTest>

namespace {

class Selection : public Ministero
{
protected:
    void SetUp() override
    {
        Ministero::SetUp();
        nav.host.forms[QStringLiteral("COMUNICAZIONIMEF_F")] = [this] {
            ++opened;
            return new ComunicazioniMEF_f;
        };
    }
    void nuovo(InserimentoMefGrid_F *form) { emit form->findChild<HoverControl *>(QStringLiteral("BtnNuovo"))->Click(); }
    int opened = 0;
};

// "Nuovo" with nothing listed, with nothing ticked, and a failed check of earlier
// communications: each says why, hands nothing on and keeps the ticks.
TEST_F(Selection, NuovoRefusesWhatItCannotHandOn)
{
    InserimentoMefGrid_F *form = openSelection();
    ASSERT_NE(form, nullptr);
    nuovo(form);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Nessun record presente")});
    nav.navigator.closeAll();

    const int rossi = work.addPerson();
    const int registrata = registra({WorkingServices::Person(rossi)});
    desk = ScriptedInteraction::install();
    form = openSelection();
    nuovo(form);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Per proseguire è necessario selezionare una prestazione")});

    const int line = lineOf(form, "IDPrestazione", QString::number(registrata));
    form->ToggleCheckValue(0, line);
    execute(QStringLiteral("ALTER TABLE %1 RENAME TO nascosta").arg(databases().TableName(QStringLiteral("mefPrestazioniSegnalate"))));
    desk = ScriptedInteraction::install();
    nuovo(form);
    execute(QStringLiteral("ALTER TABLE %1 RENAME TO mefPrestazioniSegnalate")
                .arg(databases().TableName(QStringLiteral("mefPrestazioniSegnalate")).replace(QStringLiteral("mefPrestazioniSegnalate"),
                                                                                               QStringLiteral("nascosta"))));
    EXPECT_EQ(shown().size(), 1) << "the failed check is shown, not skipped";
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(form->Selezione(), QList<int>{line});
}

// A registration communicated before in another version: the question names the numbers;
// No keeps the ticks and opens nothing, Yes opens the form with the ids in tick order.
TEST_F(Selection, AnEarlierCommunicationOfAnyVersionIsAskedAbout)
{
    const int rossi = work.addPerson();
    const int prima = registra({WorkingServices::Person(rossi)}, {{"Descrizione", "Consulenza"}});
    const int seconda = registra({WorkingServices::Person(rossi)}, {{"Descrizione", "Perizia"}, {"DataRegistrazione", "20240401"}});
    // Another version of the first registration, named by the communications 3 and 7.
    execute(QStringLiteral("INSERT INTO regarchPrestazioni (idProgressivo, Data, Descrizione, Importo, idStato, Multipla, idCliente, "
                           "AnnoProgressivo) SELECT idProgressivo, Data, Descrizione, Importo, 3, Multipla, idCliente, AnnoProgressivo "
                           "FROM regarchPrestazioni "
                           "WHERE idPrestazione = ?"),
            {prima});
    const QString vecchia = scalar(QStringLiteral("SELECT max(idPrestazione) FROM regarchPrestazioni"));
    for (int n : {3, 7}) {
        execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Spedita) VALUES (?, '20240101', 0)"), {n});
        execute(QStringLiteral("INSERT INTO mefPrestazioniSegnalate (idPrestazione, idComunicazione) VALUES (?, last_insert_rowid())"),
                {vecchia});
    }
    InserimentoMefGrid_F *form = openSelection();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(bookmarks(form).size(), 2) << "the superseded version is not offered";
    const int lineaSeconda = lineOf(form, "IDPrestazione", QString::number(seconda));
    const int lineaPrima = lineOf(form, "IDPrestazione", QString::number(prima));
    form->ToggleCheckValue(0, lineaSeconda);
    form->ToggleCheckValue(0, lineaPrima);
    desk->answer(Interaction::No);
    nuovo(form);
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).text,
              QStringLiteral("La prestazione risulta già comunicata con il numero/i 3,7\r\nSi desidera comunque proseguire "));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(form->Selezione(), (QList<int>{lineaSeconda, lineaPrima}));
    desk->answer(Interaction::Yes);
    nuovo(form);
    ASSERT_EQ(opened, 1);
    ComunicazioniMEF_f *f = communicationForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Prestazioni().mid(0, 2), (QList<qint64>{seconda, prima})) << "in tick order, then widened";
    EXPECT_TRUE(f->Prestazioni().contains(vecchia.toLongLong()));
    EXPECT_TRUE(form->Selezione().isEmpty());
}

// Numbers restart every year: a communication of 000001/2024 does not make 000001/2025
// communicated, and a communication gathers and names only the chosen registration of its year.
TEST_F(Selection, ARegistrationIsItsNumberInItsYear)
{
    QMap<int, QList<qint64>> rows;   // the archive rows of 000001 of each year, two clients each
    for (const int year : {2024, 2025, 2026}) {
        const auto persona = [&](const char *name) {
            const QString nome = QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(year);
            return WorkingServices::Person(work.addPerson({{"Cognome", nome}, {"Denominazione", nome}}));
        };
        const qint64 last = registra({persona("Primo"), persona("Secondo")},
                                     {{"Descrizione", "Consulenza"}, {"DataRegistrazione", QString::number(year) + "0315"}});
        rows[year] = {last - 1, last};
        ASSERT_EQ(scalar(QStringLiteral("SELECT group_concat(DISTINCT idProgressivo || '/' || AnnoProgressivo) FROM regarchPrestazioni "
                                        "WHERE idPrestazione >= ?"),
                         {last - 1}),
                  QStringLiteral("000001/%1").arg(year));
    }
    execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Spedita) VALUES (5, '20240401', 0)"));
    execute(QStringLiteral("INSERT INTO mefPrestazioniSegnalate (idPrestazione, idComunicazione) VALUES (?, last_insert_rowid())"),
            {rows[2024].first()});

    InserimentoMefGrid_F *form = openSelection();
    ASSERT_NE(form, nullptr);
    form->ToggleCheckValue(0, lineOf(form, "IDPrestazione", QString::number(rows[2024].last())));
    desk->answer(Interaction::No);
    nuovo(form);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("La prestazione risulta già comunicata con il numero/i 5\r\nSi desidera comunque proseguire ")});
    EXPECT_EQ(opened, 0);
    form->ToggleCheckValue(0, lineOf(form, "IDPrestazione", QString::number(rows[2024].last())));

    form->ToggleCheckValue(0, lineOf(form, "IDPrestazione", QString::number(rows[2025].last())));
    nuovo(form);
    EXPECT_EQ(shown().size(), 1) << "no question for another year's registration of the number";
    ASSERT_EQ(opened, 1);
    ComunicazioniMEF_f *f = communicationForm();
    ASSERT_NE(f, nullptr);
    QList<qint64> gathered = f->Prestazioni();
    std::sort(gathered.begin(), gathered.end());
    EXPECT_EQ(gathered, rows[2025]);
    EXPECT_EQ(f->Prestazione_T->edit()->toPlainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("CONSULENZA - Prestazione nr.000001/2025:"));
    EXPECT_EQ(f->Prestazione_T->edit()->toPlainText().count(QStringLiteral(" 2025")), 2) << f->Prestazione_T->edit()->toPlainText().toStdString();
    for (const char *other : {"2024", "2026"})
        EXPECT_FALSE(f->Prestazione_T->edit()->toPlainText().contains(QLatin1String(other))) << f->Prestazione_T->edit()->toPlainText().toStdString();
}

// A requery keeps the class's in-force condition and forgets the ticks, whose bookmarks
// would name other lines; the navigator's text narrows the class's statement.
TEST_F(Selection, ARequeryKeepsTheInForceRowsAndForgetsTheTicks)
{
    const int rossi = work.addPerson();
    const int a = registra({WorkingServices::Person(rossi)}, {{"Descrizione", "Consulenza"}});
    registra({WorkingServices::Person(rossi)}, {{"Descrizione", "Perizia"}, {"DataRegistrazione", "20240401"}});
    execute(QStringLiteral("UPDATE regarchPrestazioni SET idStato = 2 WHERE idPrestazione = ?"), {a});
    InserimentoMefGrid_F *form = openSelection();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(bookmarks(form).size(), 1);
    form->ToggleCheckValue(0, bookmarks(form).at(0));
    form->Requery(QString());
    EXPECT_EQ(bookmarks(form).size(), 1) << "the cancelled registration stays out";
    EXPECT_TRUE(form->Selezione().isEmpty());
    form->Requery(QStringLiteral("Descrizione = 'NIENTE'"));
    EXPECT_EQ(bookmarks(form).size(), 0);
    EXPECT_EQ(errors(), QStringList());
    form->Reset();
    EXPECT_EQ(bookmarks(form).size(), 1);
}

// The side panel shows the archive rows of the line the operator rests on.
TEST_F(Selection, TheSidePanelFollowsTheLineOnceItRests)
{
    const int rossi = work.addPerson({{"Denominazione", "Rossi Luca"}, {"Cognome", "Rossi"}, {"Nome", "Luca"}});
    const int a = registra({WorkingServices::Person(rossi)}, {{"Descrizione", "Consulenza"}});
    const int b = registra({WorkingServices::Person(rossi)}, {{"Descrizione", "Perizia"}, {"DataRegistrazione", "20240401"}});
    InserimentoMefGrid_F *form = openSelection();
    ASSERT_NE(form, nullptr);
    form->urlToNavigate.clear();
    grid(form)->setBookmark(lineOf(form, "IDPrestazione", QString::number(a)));
    grid(form)->setBookmark(lineOf(form, "IDPrestazione", QString::number(b)));
    EXPECT_TRUE(form->urlToNavigate.isEmpty()) << "nothing before the wait";
    ASSERT_TRUE(waitFor([&] { return !form->urlToNavigate.isEmpty(); }, 3000));
    QFile page(QUrl(form->urlToNavigate).isLocalFile() ? QUrl(form->urlToNavigate).toLocalFile() : form->urlToNavigate);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << form->urlToNavigate.toStdString();
    const QString html = QString::fromLatin1(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("PERIZIA"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("CONSULENZA"), Qt::CaseInsensitive)) << "only the line rested on";
}

// Ctrl+D lists the columns; D alone does nothing.
TEST_F(Selection, CtrlDListsTheColumns)
{
    InserimentoMefGrid_F *form = openSelection();
    ASSERT_NE(form, nullptr);
    int key = 68;
    emit grid(form)->KeyDown(key, 0);
    EXPECT_TRUE(desk->shown().isEmpty());
    key = 68;
    emit grid(form)->KeyDown(key, 2);
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().at(0).title, QStringLiteral("Debug"));
    EXPECT_TRUE(desk->shown().at(0).text.startsWith(QStringLiteral("[Nome colonna]: [dimensione]\r\n")));
}

} // namespace
