#include "main/archive/ConsolidaGrid_F.h"
#include "main/controls/HoverControl.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/navigator/GridBase.h"
#include "tests/main/services/ServiceFormFixture.h"
#include "tests/support/WaitFor.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include "platform/controls/WebBrowser.h"

namespace {

// The consolidation grid of a firm made by the real creation, opened from the menu pages
// through the main window's own dispatch.
class Consolidation : public ServiceForm
{
protected:
    // The address of the entry whose text is given, on a menu page of the program.
    static QString link(const QString &page, const QString &text)
    {
        QFile file(CommonApplication::instance().environment().htmlFolder() + page);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromLatin1(file.readAll());
        const QRegularExpression entry(QStringLiteral("<a href=\"([^\"]+)\">%1</a>").arg(QRegularExpression::escape(text)));
        const QRegularExpressionMatch found = entry.match(html);
        EXPECT_TRUE(found.hasMatch()) << text.toStdString() << " on " << page.toStdString();
        return found.captured(1);
    }
    // Main menu > "Gestione Regarch" > "Consolida archivio unico".
    ConsolidaGrid_F *openFromMenu()
    {
        EXPECT_EQ(link(QStringLiteral("Menu01.html"), QStringLiteral("Gestione Regarch")), QStringLiteral("#kv:menu:MenuArchivio.html"));
        MenuBase menu(&navigator(), QStringLiteral("MenuArchivio.html"));
        EXPECT_TRUE(menu.ExecuteUrl(link(QStringLiteral("MenuArchivio.html"), QStringLiteral("Consolida archivio unico"))));
        auto *form = qobject_cast<ConsolidaGrid_F *>(navigator().activeForm());
        EXPECT_NE(form, nullptr) << errors().join(QLatin1Char('\n')).toStdString() << shownMessages();
        return form;
    }
    static DataGrid *rows(QWidget *form) { return form->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }
    // A column of every listed row, in the grid's order, from the grid's data source.
    static QStringList listed(ConsolidaGrid_F *form, const char *field)
    {
        QStringList values;
        form->baseGrid()->forEachRow({QString::fromLatin1(field)}, [&](const QVector<KvValue> &row) {
            values << row.at(0).toString();
            return true;
        });
        return values;
    }
    // The row's bookmark among the rows the grid shows (read by page, a row written since
    // its page was read is not among them).
    static int bookmarkOf(ConsolidaGrid_F *form, int id)
    {
        const std::shared_ptr<PagedRows> shown = form->baseGrid()->rows();
        const int column = shown->columnIndex(QStringLiteral("IDPrestazione"));
        for (int row = 0; row < shown->knownRows(); ++row)
            if (shown->value(row, column).toInt() == id)
                return row + 1;
        ADD_FAILURE() << id << " is not listed";
        return 0;
    }
    void press(const char *key) { navigator().PressButton(Navigator::GridToolbar, QString::fromLatin1(key)); }
    static QStringList ids(const QList<qint64> &values)
    {
        QStringList texts;
        for (qint64 value : values)
            texts << QString::number(value);
        return texts;
    }
    static QStringList ids(const QList<int> &values)
    {
        QStringList texts;
        for (int value : values)
            texts << QString::number(value);
        return texts;
    }
    // A working service of one person.
    int service(int person, const char *description, double amount, const QVariantMap &more = {})
    {
        QVariantMap columns = more;
        columns.insert(QStringLiteral("Descrizione"), QString::fromLatin1(description));
        columns.insert(QStringLiteral("ImportoEuro"), amount);
        return work->addService({WorkingServices::Person(person)}, columns);
    }
    // The services of a split group made by the automatic grouping: one person, one description.
    QList<int> group(int count, const char *description, double amount)
    {
        const int person = work->addPerson();
        QList<int> members;
        for (int i = 0; i < count; ++i)
            members << service(person, description, amount, {{"DataRegistrazione", QStringLiteral("202403%1").arg(i + 1, 2, 10, QLatin1Char('0'))}});
        return members;
    }
    static QStringList working() { return column(QStringLiteral("SELECT IDPrestazione FROM Prestazioni ORDER BY IDPrestazione")); }
    QStringList shownSince(qsizetype from) const
    {
        QStringList texts;
        for (qsizetype i = from; i < desk->shown().size(); ++i)
            texts << desk->shown().at(i).text;
        return texts;
    }
};

TEST_F(Consolidation, TheServicesDueAreListedOnceWithTheirGroupsColouredAndTicked)
{
    const QList<int> first = group(2, "Paghe", 100);
    const QList<int> second = group(3, "Visure", 200);
    const int big = service(bianchi, "Consulenza", 15000);
    const int undetermined = service(verdi, "Perizia", 0, {{"ImportoIndeterminato", 1}});
    // Marked undetermined with an amount written by other means: both conditions hold.
    const int both = service(verdi, "Arbitrato", 20000, {{"ImportoIndeterminato", 1}});
    service(bianchi, "Piccola", 14999.99);
    service(alfa, "Zero", 0);

    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LblHeaders"))->text(), QStringLiteral("Consolida archivio unico"));
    EXPECT_FALSE(form->findChild<HoverControl *>(QStringLiteral("BtnNuovo"))->isVisibleTo(form));
    EXPECT_TRUE(form->findChild<HoverControl *>(QStringLiteral("BtnModifica"))->isVisibleTo(form));
    EXPECT_TRUE(form->findChild<HoverControl *>(QStringLiteral("BtnElimina"))->isVisibleTo(form));
    const QStringList shown = navigator().shownButtons();
    EXPECT_EQ(shown.mid(shown.indexOf(QStringLiteral("seleziona_on")), 4), (QStringList{"seleziona_on", "seleziona_off", "Verifica", "Consolida"}));

    // The newer group first (the more negative mark), then the older, then the rest by description.
    EXPECT_EQ(listed(form, "IDPrestazione"), ids(second + first + QList<int>{both, big, undetermined}));
    EXPECT_EQ(listed(form, "ImportoEuro").last(), QStringLiteral("non determinabile  "));
    EXPECT_EQ(listed(form, "Frazione").mid(0, 5),
              (QStringList(3, QString::number(-second[0])) + QStringList(2, QString::number(-first[0]))));

    // Consecutive groups alternate green and blue; the other services keep the grid's colours.
    QAbstractItemModel *model = rows(form)->model();
    QStringList colours;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant brush = model->index(row, 2).data(Qt::BackgroundRole);
        colours << (brush.isValid() ? brush.value<QBrush>().color().name() : QStringLiteral("-"));
    }
    EXPECT_EQ(colours, (QStringList{"#daffd9", "#daffd9", "#daffd9", "#d9ddff", "#d9ddff", "-", "-", "-"}));

    // One click on a member's tick ticks its whole group, once; a second click unticks it all.
    DataGrid *grid = rows(form);
    const auto cell = [&](int row) { return grid->visualRect(model->index(row, 0)).center(); };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(4));
    EXPECT_EQ(ids(form->Selezione()), ids(first));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(6));
    EXPECT_EQ(ids(form->Selezione()), ids(first + QList<int>{big}));
    EXPECT_EQ(model->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked) << "the other member shows its tick";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(3));
    EXPECT_EQ(ids(form->Selezione()), ids(QList<int>{big}));
    // A member outside the rows drawn so far is ticked all the same: the rule reads the data source.
    form->SetCheckValue(bookmarkOf(form, second[2]), true);
    EXPECT_EQ(ids(form->Selezione()), ids(QList<int>{big} + second));
    form->SetCheckValue(bookmarkOf(form, second[0]), false);
    EXPECT_EQ(ids(form->Selezione()), ids(QList<int>{big}));

    // "Debug" lists the columns with their widths.
    desk->answer(Interaction::Ok);
    int key = 68;
    emit grid->KeyDown(key, 2);
    EXPECT_EQ(desk->shown().last().title, QStringLiteral("Debug"));
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("[Nome colonna]: [dimensione]\r\n : 500\r\nIDPrestazione: -1\r\nNumero: 1000\r\n"
                                                        "Data: 1500\r\nImporto: 2000\r\nDescrizione: 5500\r\nFrazione: -1\r\n"));

    // Requery, and select-all then clear, leave no tick.
    form->Requery(QString());
    EXPECT_TRUE(form->Selezione().isEmpty());
    press("seleziona_on");
    EXPECT_EQ(form->Selezione().size(), 8);
    press("seleziona_off");
    EXPECT_TRUE(form->Selezione().isEmpty());
    EXPECT_EQ(desk->eventsRun(), 0) << "select-all lets no pending event run";
    EXPECT_EQ(shownErrors(), QStringList());
}

// One member ticked sends its whole group as one split registration, also a member the
// grid does not list; every single service gets a registration of its own.
TEST_F(Consolidation, ConsolidaRegistersTheGroupsThenTheSingleServicesAndEmptiesTheGrid)
{
    const QList<int> split = group(3, "Paghe", 100);
    const int big = service(bianchi, "Consulenza", 15000);
    const int undetermined = service(verdi, "Perizia", 0, {{"ImportoIndeterminato", 1}, {"IDValute", 0}});
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    // Linked by hand to the group after the list was read: not listed, still a member.
    const int late = work->addService({WorkingServices::Person(alfa)}, {{"Descrizione", "Tarda"}, {"ImportoEuro", 50.0},
                                                                       {"Frazione", -split[0]}, {"ModificatoUtente", 1}});

    form->SetCheckValue(bookmarkOf(form, split[1]), true);
    form->SetCheckValue(bookmarkOf(form, big), true);
    form->SetCheckValue(bookmarkOf(form, undetermined), true);
    auto *panel = form->findChild<WebBrowser *>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(panel, nullptr);
    rows(form)->setBookmark(bookmarkOf(form, big));
    ASSERT_TRUE(waitFor([&] { return panel->url().isLocalFile(); }, 5000)) << "the side panel shows the row";
    // A wrong PIN asks again, without limit.
    typePin(QStringLiteral("99999"));
    typePin(QStringLiteral("12345"));
    desk->answer(Interaction::Ok);
    press("Consolida");
    EXPECT_EQ(pinQuestions.size(), 2);
    EXPECT_EQ(unexpectedPins, 0);
    EXPECT_EQ(shownErrors(), QStringList());

    // The group shares one number, its members numbered as fractions; the singles one each.
    EXPECT_EQ(column(QStringLiteral("SELECT idProgressivo || ' ' || TipoRegistrazione || ' ' || idFrazione || ' ' || Descrizione"
                                    " FROM regarchPrestazioni ORDER BY idPrestazione")),
              (QStringList{"000001 1 1 PAGHE", "000001 1 2 PAGHE", "000001 1 3 PAGHE", "000001 1 4 TARDA", "000002 0 0 CONSULENZA",
                           "000003 0 0 PERIZIA"}));
    EXPECT_EQ(working(), QStringList());
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM DettaglioPrestazioni")), QStringList{"0"});
    EXPECT_TRUE(form->Selezione().isEmpty());
    EXPECT_EQ(listed(form, "IDPrestazione"), QStringList()) << "the grid is empty";
    Q_UNUSED(late);
    EXPECT_EQ(navigator().statusText(), QStringLiteral("Consolidate 6 prestazioni: registrazioni n. 1\u20133 del 2024."));
    EXPECT_TRUE(waitFor([&] { return panel->url() == QUrl(QStringLiteral("about:blank")); }, 5000))
        << "the side panel no longer shows a service registered: " << panel->url().toString().toStdString();

    // A modal progress window told the calls done; no pending event ran meanwhile.
    EXPECT_EQ(desk->progress(),
              (QStringList{"Registrazione nell'archivio unico in corso: invii completati 0 su 2.",
                           "Registrazione nell'archivio unico in corso: invii completati 1 su 2.",
                           "Registrazione nell'archivio unico in corso: invii completati 2 su 2."}));
    EXPECT_FALSE(desk->inProgress());
    EXPECT_EQ(desk->eventsRun(), 0);
    EXPECT_EQ(desk->mousePointer(), Interaction::DefaultPointer);
}

// The archive numbers follow the dates whatever the grid's order: a single service of 15/12
// before a pair of 16/12 and 17/12 (entered in the other order), with no warning; each run of
// single services between the groups is one call.
TEST_F(Consolidation, SelectAllRegistersInDateOrderWithoutAWarning)
{
    const int single = service(bianchi, "Zeta", 15000, {{"DataRegistrazione", "20241215"}});
    const int person = work->addPerson();
    const int later = service(person, "Paghe", 100, {{"DataRegistrazione", "20241217"}});
    const int earlier = service(person, "Paghe", 100, {{"DataRegistrazione", "20241216"}});
    const int last = service(verdi, "Alfa", 15000, {{"DataRegistrazione", "20241218"}});
    const int lastToo = service(verdi, "Beta", 15000, {{"DataRegistrazione", "20241218"}});
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(listed(form, "IDPrestazione").size(), 5);
    press("seleziona_on");
    ASSERT_EQ(form->Selezione().size(), 5);
    typePin(QStringLiteral("12345"));
    press("Consolida");

    EXPECT_EQ(shownErrors(), QStringList());
    for (const auto &shown : desk->shown())
        EXPECT_FALSE(shown.text.contains(QStringLiteral("precedente"))) << shown.text.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT idProgressivo || ' ' || Data || ' ' || idFrazione || ' ' || Descrizione"
                                    " FROM regarchPrestazioni ORDER BY idPrestazione")),
              (QStringList{"000001 20241215 0 ZETA", "000002 20241216 1 PAGHE", "000002 20241217 2 PAGHE", "000003 20241218 0 ALFA",
                           "000004 20241218 0 BETA"}));
    EXPECT_EQ(working(), QStringList());
    EXPECT_EQ(desk->progress().size(), 4) << "three calls: the single, the pair, the two singles after it";
    Q_UNUSED(single);
    Q_UNUSED(later);
    Q_UNUSED(earlier);
    Q_UNUSED(last);
    Q_UNUSED(lastToo);
}

// "Sel. tutti" over groups whose members span four days among single services of those days:
// the run's own registrations are not compared with one another, so nothing is asked. A run
// dated before what the archive already held asks once, before its first registration, naming
// its earliest date and the registration it precedes.
TEST_F(Consolidation, ARunAsksAboutItsDatesOnceAndOnlyAgainstTheArchiveBeforeIt)
{
    const auto day = [](int d) { return QStringLiteral("202403%1").arg(d, 2, 10, QLatin1Char('0')); };
    for (int g = 0; g < 20; ++g) {
        const int person = work->addPerson();
        for (int d = 0; d < 4; ++d)
            service(person, "Paghe", 100, {{"DataRegistrazione", day(2 + g % 5 + d)}});
    }
    for (int s = 0; s < 100; ++s)
        service(s % 2 ? bianchi : verdi, QStringLiteral("Consulenza %1").arg(s).toLatin1().constData(), 15000,
                {{"DataRegistrazione", day(2 + s % 8)}});
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    press("seleziona_on");
    typePin(QStringLiteral("12345"));
    const qsizetype before = desk->shown().size();
    press("Consolida");
    EXPECT_EQ(shownSince(before), QStringList()) << "nothing is asked";
    EXPECT_EQ(working(), QStringList());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT idProgressivo) FROM regarchPrestazioni")), QStringLiteral("120"));

    // A later run of services dated before the archive's latest registration.
    for (const int d : {10, 5, 12})
        service(bianchi, "Tarda", 15000, {{"DataRegistrazione", day(d)}});
    form->Requery(QString());
    press("seleziona_on");
    typePin(QStringLiteral("12345"));
    desk->answer(1);
    const qsizetype second = desk->shown().size();
    press("Consolida");
    const QStringList asked = shownSince(second);
    ASSERT_EQ(asked.size(), 1) << asked.join('\n').toStdString();
    const QString latest = value(QStringLiteral("SELECT idProgressivo FROM regarchPrestazioni WHERE Data = '20240309'"
                                                " ORDER BY idPrestazione DESC LIMIT 1"));
    EXPECT_TRUE(asked.first().contains(QStringLiteral("La data di registrazione 05/03/2024 è precedente al 09/03/2024, data della "
                                                      "registrazione n. %1/2024 già presente nell'archivio.").arg(latest)))
        << asked.first().toStdString();
    EXPECT_EQ(working(), QStringList());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT idProgressivo) FROM regarchPrestazioni")), QStringLiteral("123"));
}

// A group crossing the 31st of December is one registration of the year its number was
// drawn in, and the run's summary says so.
TEST_F(Consolidation, AGroupCrossingTheYearsEndIsOneRegistrationOfItsYear)
{
    const int person = work->addPerson();
    const int december = service(person, "Paghe", 100, {{"DataRegistrazione", "20241230"}});
    service(person, "Paghe", 100, {{"DataRegistrazione", "20250102"}});
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    form->SetCheckValue(bookmarkOf(form, december), true);
    typePin(QStringLiteral("12345"));
    press("Consolida");
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT idProgressivo || '/' || AnnoProgressivo FROM regarchPrestazioni")),
              QStringList{"000001/2024"});
    EXPECT_EQ(navigator().statusText(), QStringLiteral("Consolidate 2 prestazioni: registrazione n. 1 del 2024."));
}

TEST_F(Consolidation, NoTickOrACancelledPinRegisterNothingAndKeepTheTicks)
{
    const int big = service(bianchi, "Consulenza", 15000);
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    for (const char *key : {"Consolida", "Verifica"}) {
        const qsizetype before = desk->shown().size();
        desk->answer(Interaction::Ok);
        press(key);
        ASSERT_EQ(desk->shown().size(), before + 1) << key;
        EXPECT_EQ(desk->shown().last().text, QStringLiteral("Selezionare almeno una prestazione")) << key;
        EXPECT_EQ(desk->shown().last().flags, static_cast<int>(Interaction::Information)) << key;
    }
    EXPECT_TRUE(pinQuestions.isEmpty());

    form->SetCheckValue(bookmarkOf(form, big), true);
    const qsizetype before = desk->shown().size();
    typePin(std::nullopt);
    press("Consolida");
    EXPECT_EQ(pinQuestions.size(), 1);
    EXPECT_EQ(shownSince(before), QStringList()) << "no message of its own";
    EXPECT_EQ(working(), QStringList{QString::number(big)});
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringList{"0"});
    EXPECT_EQ(ids(form->Selezione()), QStringList{QString::number(big)});
    EXPECT_TRUE(desk->progress().isEmpty());
    EXPECT_EQ(unexpectedPins, 0);

    // The check only informs: the ticks stay, nothing is registered, the old list is emptied
    // and the new one printed.
    folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
    CommonApplication::instance().environment().ReadFolders();
    int previews = 0;
    navigator().setReportOutput({[&](QObject *) { ++previews; }, {}});
    BoundStatement::execute(CommonApplication::instance().databaseManager().regarchConnection(),
                            QStringLiteral("INSERT INTO %1 (IDSoggetto, IDErrore, Errore) VALUES (1, -1, 'vecchio')")
                                .arg(CommonApplication::instance().databaseManager().TableName(QStringLiteral("Errori"))),
                            {});
    desk->answer(Interaction::Ok);
    press("Verifica");
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM Errori WHERE Errore = 'vecchio'")), QStringList{"0"});
    // The client of the ticked service, whose record lacks what the archive needs, is in the list.
    EXPECT_NE(column(QStringLiteral("SELECT count(*) FROM Errori WHERE IDSoggetto = %1").arg(bianchi)), QStringList{"0"});
    EXPECT_EQ(ids(form->Selezione()), QStringList{QString::number(big)});
    EXPECT_EQ(working(), QStringList{QString::number(big)});
    EXPECT_EQ(pinQuestions.size(), 1) << "the check asks no PIN";
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(shownErrors(), QStringList());
}

// The second group fails: the first stays registered, the rest stays in the working
// register, and the ticks are gone from a grid read again.
TEST_F(Consolidation, AFailedCallEndsTheRunClearsTheTicksAndRequeries)
{
    const QList<int> first = group(2, "Paghe", 100);
    const QList<int> second = group(2, "Visure", 777);
    const int big = service(bianchi, "Consulenza", 15000);
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    const QString schema = manager.TableName(QStringLiteral("regarchPrestazioni")).section(QLatin1Char('.'), 0, 0);
    manager.regarchConnection().Execute(QStringLiteral("CREATE TRIGGER %1.Rifiuta BEFORE INSERT ON regarchPrestazioni "
                                                       "WHEN NEW.Importo = 777 BEGIN SELECT RAISE(ABORT, 'importo rifiutato'); END")
                                            .arg(schema));

    form->SetCheckValue(bookmarkOf(form, first[0]), true);
    form->SetCheckValue(bookmarkOf(form, second[0]), true);
    form->SetCheckValue(bookmarkOf(form, big), true);
    typePin(QStringLiteral("12345"));
    press("Consolida");

    EXPECT_TRUE(shownErrors().join(QLatin1Char('\n')).contains(QStringLiteral("importo rifiutato"))) << shownErrors();
    EXPECT_EQ(column(QStringLiteral("SELECT Descrizione FROM regarchPrestazioni ORDER BY idPrestazione")), (QStringList{"PAGHE", "PAGHE"}));
    EXPECT_EQ(working(), ids(second + QList<int>{big}));
    EXPECT_TRUE(form->Selezione().isEmpty());
    EXPECT_EQ(listed(form, "IDPrestazione"), ids(second + QList<int>{big})) << "read again";
    EXPECT_EQ(desk->progress().size(), 2) << "the call for the single services is not made";
    EXPECT_FALSE(desk->inProgress());
    EXPECT_EQ(desk->mousePointer(), Interaction::DefaultPointer);
}

// The run's date question is declined before the first registration: nothing is registered,
// nothing is shown as a failure, and the ticks stay for the operator to correct the dates.
TEST_F(Consolidation, ADeclinedDateQuestionRegistersNothing)
{
    registered({{verdi}}, {{"DataRegistrazione", "20240601"}});
    const QList<int> early = group(2, "Paghe", 100);
    const int big = service(bianchi, "Consulenza", 15000, {{"DataRegistrazione", "20240701"}});
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    form->SetCheckValue(bookmarkOf(form, early[0]), true);
    form->SetCheckValue(bookmarkOf(form, big), true);
    typePin(QStringLiteral("12345"));
    desk->answer(2);
    press("Consolida");

    ASSERT_FALSE(desk->shown().isEmpty());
    // The warning was the last thing shown: an abandonment is not shown as a failure.
    EXPECT_EQ(desk->shown().last().kind, QStringLiteral("errors"));
    EXPECT_EQ(desk->shown().last().flags, static_cast<int>(ErrorReporter::Presentation::AskContinue));
    EXPECT_TRUE(desk->shown().last().text.contains(QStringLiteral("precedente"))) << desk->shown().last().text.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT count(DISTINCT idProgressivo) FROM regarchPrestazioni")), QStringList{"1"});
    EXPECT_EQ(working(), ids(early + QList<int>{big}));
    EXPECT_EQ(form->Selezione().size(), 3);
    EXPECT_EQ(listed(form, "IDPrestazione"), ids(early + QList<int>{big}));
    EXPECT_TRUE(desk->progress().isEmpty());
}

TEST_F(Consolidation, EliminaRemovesTheWorkingServiceWithItsPersonsAndTitlesOrNothing)
{
    const int kept = service(verdi, "Perizia", 20000);
    const int gone = work->addService({WorkingServices::Person(alfa, bianchi, QStringLiteral("1"))}, {{"ImportoEuro", 30000.0}});
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    HoverControl *elimina = form->findChild<HoverControl *>(QStringLiteral("BtnElimina"));
    const QString titles = QStringLiteral("SELECT count(*) FROM TitoloRappresentanza");

    rows(form)->setBookmark(bookmarkOf(form, gone));
    desk->answer(Interaction::No);
    UserInput::click(elimina);
    EXPECT_EQ(working(), ids(QList<int>{kept, gone}));
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Sei sicuro di voler eliminare il record?"));

    execute(QStringLiteral("CREATE TRIGGER Trattieni BEFORE DELETE ON DettaglioPrestazioni BEGIN SELECT RAISE(ABORT, 'trattenuto'); END"));
    desk->answer(Interaction::Yes);
    UserInput::click(elimina);
    EXPECT_EQ(working(), ids(QList<int>{kept, gone})) << "the first delete is rolled back";
    EXPECT_EQ(column(titles), QStringList{"2"});
    EXPECT_TRUE(shownErrors().join(QLatin1Char(' ')).contains(QStringLiteral("trattenuto"))) << shownErrors();

    execute(QStringLiteral("DROP TRIGGER Trattieni"));
    rows(form)->setBookmark(bookmarkOf(form, gone));
    desk->answer(Interaction::Yes);
    UserInput::click(elimina);
    EXPECT_EQ(working(), QStringList{QString::number(kept)});
    EXPECT_EQ(column(QStringLiteral("SELECT IDPrestazione FROM DettaglioPrestazioni")), QStringList{QString::number(kept)});
    EXPECT_EQ(column(titles), QStringList{"1"}) << "the title of its person goes with the service";
    EXPECT_EQ(listed(form, "IDPrestazione"), QStringList{QString::number(kept)});
}

} // namespace

// A check that finds nothing says so and prints no page of headings; with a finding it prints.
TEST_F(Consolidation, ACheckWithoutAnomaliesSaysSoAndPrintsNothing)
{
    folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
    CommonApplication::instance().environment().ReadFolders();
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    manager.regarchConnection().Execute(QStringLiteral("DELETE FROM ") + manager.TableName(QStringLiteral("Errori")));
    int previews = 0;
    navigator().setReportOutput({[&](QObject *) { ++previews; }, {}});

    const qsizetype before = desk->shown().size();
    desk->answer(Interaction::Ok);
    EXPECT_FALSE(navigator().PrintObject(QStringLiteral("Errori_Prn")).Run());
    EXPECT_EQ(shownSince(before), QStringList{QStringLiteral("Nessuna anomalia riscontrata")});
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(shownErrors().isEmpty()) << shownErrors().join(QLatin1Char('\n')).toStdString();

    BoundStatement::execute(manager.regarchConnection(),
                            QStringLiteral("INSERT INTO %1 (IDSoggetto, IDErrore, Errore) VALUES (?, -1, 'manca il documento')")
                                .arg(manager.TableName(QStringLiteral("Errori"))),
                            {verdi});
    EXPECT_TRUE(navigator().PrintObject(QStringLiteral("Errori_Prn")).Run());
    EXPECT_EQ(previews, 1);
}

// The list brought back to the front by its menu entry shows the services as they are now:
// a service raised over the threshold while the list stayed open behind is listed.
TEST_F(Consolidation, TheListBroughtBackByItsMenuEntryShowsTheServicesOfNow)
{
    const int big = service(bianchi, "Consulenza", 15000);
    ConsolidaGrid_F *form = openFromMenu();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(listed(form, "IDPrestazione"), ids(QList<int>{big}));
    const int later = service(verdi, "Perizia", 20000);
    EXPECT_EQ(openFromMenu(), form) << "the open list is brought back, not opened twice";
    EXPECT_EQ(listed(form, "IDPrestazione"), ids(QList<int>{big, later}));
}
