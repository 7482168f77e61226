/*
 * Prints the archive's registers as a user would and checks the words on the PDF pages. The
 * Registri fixture makes one page class under four names, the parameter set on it choosing the
 * register, and sends each preview to a numbered PDF whose text lands in pages. stampa is the
 * usual path: open the page, set its boxes, press the preview button, get the text of all pages.
 * Some tests use the page or the navigator directly, for filter texts, refused dates and a missing
 * layout. The later tests add registrations of their own to the fixture's 2024 archive to check
 * order, fractions of a split, page breaks and long names.
 */
#include "main/controls/QXTextBox.h"
#include "main/search/Regarch_prn.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/CheckBox.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"
#include "tests/main/search/SearchFixture.h"
#include "tests/support/PdfText.h"

#include <QDate>
#include <QRegularExpression>

#include <QGroupBox>

namespace {

// The archive of the search fixture, the installation's layouts, the firm's archive copy,
// and a navigator that makes the registers by their names as the main window does; what
// it previews is written to PDF and read back.
class Registri : public ArchiveSearch
{
protected:
    // The base SetUp comes first because everything below uses what it prepares: the settings
    // folder, the databases and the navigator.
    void SetUp() override
    {
        ArchiveSearch::SetUp();
        // Set before ReadFolders is called, so that the folders are read with this layout path in
        // place.
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        CommonApplication::instance().environment().ReadFolders();
        // The row takes its code from the IDStudio setting, so that the firm the program is set to
        // is the one found in the archive, and its name can be looked for in the printed header.
        BoundStatement::execute(databases().regarchConnection(),
                                QStringLiteral("INSERT INTO regarchStudio (idCodice, Cognome, Nome, PartitaIVA) VALUES (?, 'Bianchi', 'Carla', '01234567890')"),
                                {folder.settings().item(QStringLiteral("IDStudio")).value().toString()});
        // Keys are in capitals, the parameter keeps the small letters. The lambda copies the
        // pointer name, which stays good because it points to a string literal.
        for (const char *name : {"stamparegarch", "stampacronologiche", "stampaeliminatevariate", "stampacliente"})
            nav.host.classes[QString::fromLatin1(name).toUpper()] = [this, name] {
                auto *form = new Regarch_prn;
                // Set before the page is handed to the navigator, so the page already knows its
                // register when it is loaded.
                form->parameters()->item(QString::fromLatin1(name)).setValue(true);
                return opened = form;
            };
        // Stands in for the preview window. The counter goes up before the name is made, giving
        // registro1.pdf, registro2.pdf and so on, so an earlier file is not overwritten within a
        // test.
        nav.navigator.setReportOutput({[this](QObject *report) {
                                           const QString file = folder.file(QStringLiteral("registro%1.pdf").arg(++printed));
                                           auto *control = qobject_cast<ReportControl *>(report);
                                           control->ExportPdf(file);
                                           pages = PdfText::pages(file);
                                           lastFile = file;
                                           documentName = control->documentName();
                                       },
                                       {}});
    }
    // Opens the register's filter page; set runs on it before the preview.
    QString stampa(const char *name, const std::function<void(Regarch_prn *)> &set = {})
    {
        // Emptied first, so that a preview that does not run cannot pass off the previous
        // register's text or page as its own.
        pages.clear();
        opened = nullptr;
        nav.navigator.openClass(QString::fromLatin1(name));
        if (!opened) {
            // ADD_FAILURE and a plain return, since the ASSERT macros cannot be used in a function
            // that returns a value.
            ADD_FAILURE() << errors().join(QLatin1Char(10)).toStdString();
            return QString();
        }
        if (set)
            set(opened);
        nav.navigator.PressButton(Navigator::PrintToolbar, QStringLiteral("Anteprima"));
        EXPECT_EQ(shownErrors().filter(QStringLiteral("errors:")), QStringList());
        // Joined with a blank, so a search can run on from one page to the next. The separate
        // pages stay in the field for tests that care where a page begins.
        return pages.join(QLatin1Char(' '));
    }

    // The page made last, or null when no maker has run since stampa cleared it. Tests read it
    // after printing to see which controls were visible.
    Regarch_prn *opened = nullptr;
    QStringList pages;
    QString lastFile, documentName;
    // Counts the previews of one test. It names the files, and a zero proves that nothing reached
    // the printer.
    int printed = 0;
};

// Superseded and cancelled rows are treated differently by default: PARERE prints in both
// versions, the old one at 300,00 marked M, while the cancelled VISURA appears, marked A, only
// once chkmodificate is ticked.
TEST_F(Registri, ByNumberLeavesOutTheCancelledUnlessAsked)
{
    const QString text = stampa("stamparegarch");
    EXPECT_TRUE(text.contains(QStringLiteral("SELEZIONE : Tutte le registrazioni - Ordinata per numero e data registrazione"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REGISTRO UNICO INFORMATICO")));
    EXPECT_TRUE(text.contains(QStringLiteral("BIANCHI CARLA")) || text.contains(QStringLiteral("Bianchi Carla"))) << "the firm's header";
    EXPECT_TRUE(text.contains(QStringLiteral("000001 15/03/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("2 - D´ANGELO ANNA VERDI LUCA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PARERE 300,00 M"))) << "the superseded version with its letter";
    EXPECT_TRUE(text.contains(QStringLiteral("PARERE 350,00")));
    EXPECT_FALSE(text.contains(QStringLiteral("VISURA")));

    const QString all = stampa("stamparegarch", [](Regarch_prn *f) { f->chkmodificate->setValue(true); });
    EXPECT_TRUE(all.contains(QStringLiteral("SELEZIONE : - Stampa anche registrazioni Annullate - Ordinata per numero")));
    EXPECT_TRUE(all.contains(QStringLiteral("VISURA 100,00 A")));
}

// Every register: the title above the column headings, the state column whole inside
// the page, the legend of its letters at the foot, and the name its file is saved under.
TEST_F(Registri, HeadingsUnderTheTitleAndTheStateLettersExplained)
{
    for (const char *name : {"stamparegarch", "stampacronologiche", "stampaeliminatevariate", "stampacliente"}) {
        const QString text = stampa(name, [](Regarch_prn *f) { f->txtanno[0]->setText(QStringLiteral("2024")); });
        ASSERT_FALSE(pages.isEmpty()) << name;
        // -1 means not found yet. The conditions below keep the first occurrence, so a later
        // "Numero" or "Stato" in the page does not move the position.
        double title = -1, heading = -1, state = -1;
        for (const PdfText::Word &word : PdfText::words(lastFile, 0)) {
            if (word.text == u"REGISTRO" && title < 0)
                title = word.y;
            if (word.text == u"Numero" && heading < 0)
                heading = word.y;
            if (word.text == u"Stato" && state < 0)
                state = word.y;
        }
        // Needed before the next check: a title that was not found, still at -1, would let any
        // heading position count as lower.
        EXPECT_GE(title, 0) << name;
        EXPECT_GT(heading, title) << name << ": the headings print under the title";
        // A heading cut or broken in two would not be read as the word "Stato". state would then
        // stay at -1 and fail here.
        EXPECT_NEAR(state, heading, 1) << name << ": \"Stato\" whole on the headings' line";
        EXPECT_TRUE(pages[0].contains(QStringLiteral("A = registrazione annullata"))) << name;
        EXPECT_TRUE(pages[0].contains(QStringLiteral("M = registrazione modificata"))) << name;
        EXPECT_EQ(documentName, QStringLiteral("Registro 2024")) << name;
    }
    // The name follows the years asked: one year gives "Registro 2024", two give "Registro
    // 2023-2024", and none gives the current year, whatever years the rows belong to.
    stampa("stamparegarch", [](Regarch_prn *f) {
        f->txtanno[0]->setText(QStringLiteral("2023"));
        f->txtanno[1]->setText(QStringLiteral("2024"));
    });
    EXPECT_EQ(documentName, QStringLiteral("Registro 2023-2024"));
    stampa("stamparegarch");
    EXPECT_EQ(documentName, QStringLiteral("Registro %1").arg(QDate::currentDate().year()));
}

// The complement of the plain register: just the superseded and the cancelled rows. PARERE
// therefore shows its old amount and not the current 350,00, and the box that would add the
// cancelled ones is hidden, having nothing to add.
TEST_F(Registri, TheChangedAndCancelledOnly)
{
    const QString text = stampa("stampaeliminatevariate");
    EXPECT_TRUE(text.contains(QStringLiteral("SELEZIONE : - Stampa registrazioni Variate/Annullate, variate/eliminate - Ordinata per numero")));
    EXPECT_TRUE(text.contains(QStringLiteral("PARERE 300,00 M")));
    EXPECT_TRUE(text.contains(QStringLiteral("VISURA 100,00 A")));
    for (const char *other : {"CONSULENZA", "PERIZIA", "350,00"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(other))) << other;
    EXPECT_FALSE(opened->chkmodificate->isVisible());
}

TEST_F(Registri, ByClientWithRangesInTheHeading)
{
    const QString text = stampa("stampacliente", [](Regarch_prn *f) {
        // Both ends of the code range count: clients 2 and 4 are printed, while ROSSI MARIO,
        // outside it, is not.
        f->QXdacodice->setText(QStringLiteral("2"));
        f->QXacodice->setText(QStringLiteral("4"));
        f->txtanno[0]->setText(QStringLiteral("2024"));
        f->txtnreg[1]->setText(QStringLiteral("1"));   // a "to" without its "from" counts for nothing
    });
    // The heading names the code range and the year but no registration number, as the lone "to"
    // above was ignored there as well.
    EXPECT_TRUE(text.contains(QStringLiteral("SELEZIONE : dal codice 2 al 4 Dal 2024 - Ordinata per Cliente e data registrazione"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cliente: 2 - D´ANGELO ANNA Per conto di:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cliente: 4 - ALFA SRL In conto proprio")));
    EXPECT_FALSE(text.contains(QStringLiteral("ROSSI MARIO")));
    // isVisibleTo asks whether the client frame would show if the page did, so the answer does not
    // depend on the page being on screen.
    EXPECT_TRUE(opened->Cliente_F->isVisibleTo(opened));
}

// The same clients as in the register by client, told on one line with their capacity: on
// someone's behalf or on their own. The client frame is hidden here, as this register is chosen by
// dates.
TEST_F(Registri, ChronologicalTellsOnWhoseBehalf)
{
    const QString text = stampa("stampacronologiche", [](Regarch_prn *f) {
        f->qxdata[0]->setText(QStringLiteral("01/04/2024"));
        f->qxdata[1]->setText(QStringLiteral("31/05/2024"));
    });
    EXPECT_TRUE(text.contains(QStringLiteral("SELEZIONE : - dal 01/04/2024 al 31/05/2024 - Ordinata per data registrazione"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 - D´ANGELO ANNA Per conto di:")));
    EXPECT_TRUE(text.contains(QStringLiteral("4 - ALFA SRL In conto proprio")));
    EXPECT_FALSE(text.contains(QStringLiteral("CONSULENZA")));
    EXPECT_FALSE(opened->Cliente_F->isVisibleTo(opened));
}

TEST_F(Registri, FilterTextsAndDates)
{
    Regarch_prn f;
    // No navigator takes part here, so the test does by hand what the fixture's maker and the
    // opening do: first the parameter, then Form_Load.
    f.parameters()->item(QStringLiteral("StampaCliente")).setValue(true);
    f.Form_Load();
    f.qxadenominazione->setText(QStringLiteral("Z"));
    // The condition on idstato is there even when no range counts, so the text is never empty in
    // this register.
    EXPECT_EQ(f.strfiltro(), QStringLiteral("idstato <> 2")) << "a to without its from";
    f.qxdadenominazione->setText(QStringLiteral("D'Angelo"));
    f.txtanno[0]->setText(QStringLiteral("2024"));
    f.txtanno[1]->setText(QStringLiteral("2025"));
    // Setting text in code moves no focus, so the signal is sent by hand. With years given, the
    // frame of the registration dates is switched off.
    emit f.txtanno[1]->LostFocus();
    EXPECT_FALSE(f.fradatareg->isEnabled());
    // The apostrophe is doubled for SQL here and left single in the heading below, which is meant
    // for reading.
    EXPECT_EQ(f.strfiltro(), QStringLiteral("DEMONIMAZIONE_CLI >= 'D''Angelo' and DEMONIMAZIONE_CLI <= 'Z' and anno >= '2024' and anno <= '2025' and idstato <> 2"));
    EXPECT_EQ(f.selezione(), QStringLiteral("SELEZIONE : da D'Angelo a Z Dal 2024 al  2025 - Ordinata  per Cliente e data registrazione"));
    // A year of two digits is put in this century: 24/12/75 gives 20751224, not 19751224.
    const std::pair<const char *, const char *> dates[] = {{"24/12/1975", "19751224"}, {"24/12/75", "20751224"}};
    for (const auto &[shown, stored] : dates)
        EXPECT_EQ(Regarch_prn::datastring(QString::fromLatin1(shown)), QString::fromLatin1(stored));
}

// A register asked from a date that does not exist is not printed whole: the date is refused.
TEST_F(Registri, AnImpossibleDateIsRefusedAndNothingIsPrinted)
{
    // Opened without stampa, which expects a preview free of errors and would fail on the very
    // message this test wants.
    nav.navigator.openClass(QStringLiteral("stamparegarch"));
    ASSERT_NE(opened, nullptr);
    opened->qxdata[0]->setText(QStringLiteral("29/02/2023"));
    const qsizetype before = desk->shown().size();
    nav.navigator.PressButton(Navigator::PrintToolbar, QStringLiteral("Anteprima"));
    // The refusal must come before the report is made: the output callback, which would raise the
    // counter, has not run.
    EXPECT_EQ(printed, 0);
    ASSERT_EQ(desk->shown().size(), before + 1);
    ASSERT_EQ(desk->shown().last().entries.size(), 1);
    EXPECT_EQ(desk->shown().last().entries[0].description,
              QStringLiteral("La data «29/02/2023» del campo \"Data Registrazione da\" non è valida."));
}

TEST_F(Registri, AMissingLayoutPrintsNothing)
{
    Regarch_prn f;   // no register named: no layout
    EXPECT_FALSE(f.OpenReport());
    ASSERT_EQ(ErrorReporter::instance().entries().size(), 1);
    // The single entry must name the method that failed, so that a missing layout can be told from
    // other errors.
    EXPECT_EQ(ErrorReporter::instance().entries()[0].source, Utility::ProgramName() + QStringLiteral(".Regarch_prn.IFormPrintable_OpenReport"));
}


// The registers print in the order they announce, across years and across a split whose
// working ids cross 99 to 100, and tell each fraction of a split from the others.
TEST_F(Registri, ByNumberInNumberThenDateOrderWithTheFractionsTold)
{
    // Numbers restart with the year, so this one and the one of 2026 below both get number 1. That
    // is what tells an order by number and then date from an order by date alone.
    registra({work.addService({{rossi}}, {{"Descrizione", "Anno"}, {"ImportoEuro", 10.0}, {"DataRegistrazione", "20250101"}})});
    // The next working services are 98, 99 and 100.
    databases().mainConnection().Execute(QStringLiteral("UPDATE sqlite_sequence SET seq = 97 WHERE name = 'Prestazioni'"));
    QList<int> split;
    for (int i = 0; i < 3; ++i)
        split << work.addService({{verdi}}, {{"Descrizione", "Frazionata"}, {"ImportoEuro", 1000.25}, {"DataRegistrazione", "20250107"}});
    // The test rests on these ids: sorted as texts, 100 would come before 98 and 99 and the
    // fractions would print out of order.
    ASSERT_EQ(split.last(), 100);
    registra(split, true);
    registra({work.addService({{rossi}}, {{"Descrizione", "Anno"}, {"ImportoEuro", 10.0}, {"DataRegistrazione", "20260101"}})});

    const QString text = stampa("stamparegarch", [](Regarch_prn *f) { f->chkmodificate->setValue(true); });
    QList<std::pair<int, QString>> rows;
    // Six digits, a blank and a date mark the start of a registration. Turned round to year,
    // month, day, "000001 15/03/2024" becomes the pair 1 and "20240315", and pairs compare by
    // number first and by date second, as the register announces.
    static const QRegularExpression row(QStringLiteral("\\b(\\d{6}) (\\d\\d)/(\\d\\d)/(\\d{4})"));
    for (auto match = row.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        rows.push_back({found.captured(1).toInt(), found.captured(4) + found.captured(3) + found.captured(2)});
    }
    // An empty or very short list would count as sorted, so a fair number of rows is asked for
    // first.
    ASSERT_GE(rows.size(), 10) << text.toStdString();
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << text.toStdString();
    EXPECT_EQ(rows.count({1, QStringLiteral("20250101")}) + rows.count({1, QStringLiteral("20260101")}), 2) << text.toStdString();

    // The fractions one after the other, numbered, the registration's total on the last.
    const qsizetype first = text.indexOf(QStringLiteral("Frazione 1/3"));
    const qsizetype second = text.indexOf(QStringLiteral("Frazione 2/3"));
    // Three times 1000.25 is 3.000,75, printed once, on the last fraction.
    const qsizetype third = text.indexOf(QStringLiteral("Frazione 3/3 - totale della registrazione: 3.000,75"));
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
    EXPECT_FALSE(text.contains(QStringLiteral("Frazione 1/3 - totale")));
    // The split of the fixture has two fractions.
    EXPECT_TRUE(text.contains(QStringLiteral("Frazione 2/2 - totale della registrazione: 14.000,00"))) << text.toStdString();
}

// Numbers restart every year and split groups saved one after the other in one run continue
// one fraction count: every register tells each registration's fractions by their place in
// that registration, 1/n to n/n with its total, and a single registration has no fraction line.
TEST_F(Registri, EveryRegistrationsFractionsAreToldWithinItsYear)
{
    // 2024 is the fixture's: 000005/2024 is a split of two. In 2025 and 2026 one run each, as
    // the consolidation grid makes it: the split groups first, through one manager, then the singles.
    struct Gruppo {
        // One split: a description shared by its fractions, one amount for each fraction, and
        // their sum as the register prints it.
        const char *nome;
        QList<double> importi;
        const char *totale;
    };
    // Registers one year through a single manager, since it is the calls on the same manager that
    // carry the fraction count on from group to group. A failed ASSERT in here leaves the lambda,
    // not the test.
    const auto run = [&](int year, const QList<Gruppo> &gruppi, const QStringList &singoli) {
        auto engine = Regarch::createManager();
        int day = 1;
        const auto service = [&](const QString &name, double amount) {
            // Gives each service a later day without ever passing the 28th, so any month will do:
            // day 1 is 2 February, day 27 is 28 February, day 28 is 1 March.
            const QString date = QStringLiteral("%1%2%3").arg(year).arg(2 + day / 28, 2, 10, QLatin1Char('0')).arg(1 + day % 28, 2, 10, QLatin1Char('0'));
            ++day;
            return work.addService({{verdi}}, {{"Descrizione", name}, {"ImportoEuro", amount}, {"DataRegistrazione", date}});
        };
        for (const Gruppo &gruppo : gruppi) {
            QList<int> ids;
            for (const double amount : gruppo.importi)
                ids << service(QString::fromLatin1(gruppo.nome), amount);
            engine->SalvaRegistrazioni(ids, true);
            ASSERT_FALSE(engine->lastCallFailed()) << shownErrors().join(QLatin1Char(10)).toStdString();
        }
        QList<int> ids;
        for (const QString &name : singoli)
            ids << service(name, 1);
        // Without the split flag the ids of one call become separate registrations, each with a
        // number of its own.
        engine->SalvaRegistrazioni(ids, false);
        ASSERT_FALSE(engine->lastCallFailed()) << shownErrors().join(QLatin1Char(10)).toStdString();
        ErrorReporter::instance().Clear();
    };
    const QList<Gruppo> gruppi25{{"Gruppo A", {100, 200}, "300,00"}, {"Gruppo B", {10, 20, 30}, "60,00"}};
    const QList<Gruppo> gruppi26{{"Gruppo C", {1000, 2000}, "3.000,00"}, {"Gruppo D", {5, 7}, "12,00"}};
    // A group across the new year keeps the number and year drawn for its first fraction.
    registra({work.addService({{verdi}}, {{"Descrizione", "Gruppo Z"}, {"ImportoEuro", 50.0}, {"DataRegistrazione", "20241230"}}),
              work.addService({{verdi}}, {{"Descrizione", "Gruppo Z"}, {"ImportoEuro", 150.0}, {"DataRegistrazione", "20250102"}})},
             true);
    run(2025, gruppi25, {QStringLiteral("Singolo E"), QStringLiteral("Singolo F"), QStringLiteral("Singolo G")});
    run(2026, gruppi26, {QStringLiteral("Singolo H")});
    // Checks the condition the test depends on: Gruppo A takes fractions 1 and 2, so Gruppo B is
    // stored as 3, 4 and 5. A register printing the stored values could not show 1/3 to 3/3.
    ASSERT_EQ(scalar(QStringLiteral("SELECT group_concat(idFrazione) FROM (SELECT idFrazione FROM regarchPrestazioni"
                                    " WHERE Descrizione = 'GRUPPO B' ORDER BY idFrazione)")),
              QStringLiteral("3,4,5"))
        << "the run's second group continues the fraction count";
    // Makes sure that numbers really clash across years. In 2025 the groups A and B take 1 and 2
    // and the singles E, F and G take 3, 4 and 5, so 5 is the split RATEO in 2024 and a single in
    // 2025, and 2 is a split of three in 2025 and of two in 2026.
    ASSERT_EQ(scalar(QStringLiteral("SELECT group_concat(numero) FROM (SELECT DISTINCT idProgressivo || '/' || AnnoProgressivo AS numero"
                                    " FROM regarchPrestazioni WHERE Descrizione IN ('GRUPPO B', 'GRUPPO D', 'RATEO', 'SINGOLO G')"
                                    " ORDER BY AnnoProgressivo, idProgressivo)")),
              QStringLiteral("000005/2024,000002/2025,000005/2025,000002/2026"));

    // What each description prints after it: its fraction line, or nothing.
    const auto fractions = [](const QString &text) {
        QMap<QString, QStringList> told;
        // The first group catches a description, the second what follows the word "Frazione", with
        // the total when there is one.
        static const QRegularExpression token(QStringLiteral("(GRUPPO [A-DZ]|SINGOLO [E-H]|CONSULENZA|TENUTA|RATEO)|Frazione (\\d+/\\d+(?: - totale della registrazione: [\\d.,]+)?)"));
        QString last;
        for (auto match = token.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            // Indexing the map creates the entry, so a description without fractions still
            // appears, with an empty list. A fraction line is added to the description read last.
            if (!found.captured(1).isEmpty())
                told[last = found.captured(1)];
            else
                told[last] << found.captured(2);
        }
        return told;
    };
    QMap<QString, QStringList> expected;
    for (const QList<Gruppo> &gruppi : {gruppi25, gruppi26})
        for (const Gruppo &gruppo : gruppi) {
            // The keys are in capitals because the archive stores descriptions that way. Gruppo A
            // gives "1/2" and "2/2 - totale della registrazione: 300,00".
            QStringList &lines = expected[QString::fromLatin1(gruppo.nome).toUpper()];
            const qsizetype n = gruppo.importi.size();
            for (qsizetype i = 1; i <= n; ++i)
                lines << QStringLiteral("%1/%2").arg(i).arg(n) + (i == n ? QStringLiteral(" - totale della registrazione: ") + QLatin1String(gruppo.totale) : QString());
        }
    // The two groups registered outside run are added by hand. For Gruppo Z the total is 50 plus
    // 150.
    expected[QStringLiteral("GRUPPO Z")] = QStringList{QStringLiteral("1/2"), QStringLiteral("2/2 - totale della registrazione: 200,00")};
    expected[QStringLiteral("RATEO")] = QStringList{QStringLiteral("1/2"), QStringLiteral("2/2 - totale della registrazione: 14.000,00")};
    // Singles that share their number with another year's split.
    for (const char *single : {"SINGOLO E", "SINGOLO F", "SINGOLO G", "SINGOLO H", "CONSULENZA", "TENUTA"})
        expected[QString::fromLatin1(single)];
    for (const char *name : {"stamparegarch", "stampacronologiche", "stampacliente"}) {
        const QString all = stampa(name);
        EXPECT_EQ(fractions(all), expected) << name << ": " << all.toStdString();
        const QString year = stampa(name, [](Regarch_prn *f) {
            f->txtanno[0]->setText(QStringLiteral("2025"));
            f->txtanno[1]->setText(QStringLiteral("2025"));
        });
        // Gruppo Z must be missing although its second fraction is dated 2 January 2025: the whole
        // registration belongs to 2024, the year of its number.
        QMap<QString, QStringList> only2025;
        for (const char *of2025 : {"GRUPPO A", "GRUPPO B", "SINGOLO E", "SINGOLO F", "SINGOLO G"})
            only2025.insert(QString::fromLatin1(of2025), expected.value(QString::fromLatin1(of2025)));
        EXPECT_EQ(fractions(year), only2025) << name << ": " << year.toStdString();
    }
}

// A fraction made for two clients is two archive rows and still one fraction of its group.
TEST_F(Registri, AFractionOfTwoClientsIsOneFraction)
{
    // The first service has two clients and so two rows. Its 40 must count once: the total is
    // 100,00, and adding up rows would give 140,00.
    registra({work.addService({{rossi}, {alfa}}, {{"Descrizione", "Coppia"}, {"ImportoEuro", 40.0}, {"DataRegistrazione", "20250110"}}),
              work.addService({{verdi}}, {{"Descrizione", "Coppia"}, {"ImportoEuro", 60.0}, {"DataRegistrazione", "20250111"}})},
             true);
    // Limited to 2025, because the fixture's own split of 2024 would put its fraction lines in the
    // list too.
    const QString text = stampa("stamparegarch", [](Regarch_prn *f) { f->txtanno[0]->setText(QStringLiteral("2025")); });
    static const QRegularExpression fraction(QStringLiteral("Frazione \\d+/\\d+( - totale della registrazione: [\\d.,]+)?"));
    QStringList told;
    for (auto match = fraction.globalMatch(text); match.hasNext();)
        told << match.next().captured(0);
    EXPECT_EQ(told, (QStringList{"Frazione 1/2", "Frazione 2/2 - totale della registrazione: 100,00"})) << text.toStdString();
}

// A register of many pages: every page's first line is a registration's, never a client line
// without its number; a registration that runs over a page names its number again.
TEST_F(Registri, NoPageBeginsWithAClientLineWithoutItsRegistration)
{
    const int persons[] = {rossi, alfa, verdi, dangelo};
    for (int i = 0; i < 40; ++i) {
        QList<WorkingServices::Person> who;
        // One to four clients in turn, so registrations have different heights and page breaks
        // fall at different points within them.
        for (int p = 0; p <= i % 4; ++p)
            who << WorkingServices::Person{persons[p]};
        registra({work.addService(who, {{"Descrizione", "Lunga"}, {"ImportoEuro", 10.0 + i}, {"DataRegistrazione", "20250301"}})});
    }
    // A single registration with forty clients, meant to run over the end of a page and bring out
    // the "(segue)" line.
    QList<WorkingServices::Person> many;
    for (int i = 0; i < 40; ++i)
        many << WorkingServices::Person{work.addPerson({{"Cognome", "Folla"}, {"Denominazione", QStringLiteral("Folla %1").arg(i)}})};
    registra({work.addService(many, {{"Descrizione", "Affollata"}, {"ImportoEuro", 99.0}, {"DataRegistrazione", "20250401"}})});

    for (const char *name : {"stamparegarch", "stampacliente"}) {
        stampa(name, [](Regarch_prn *f) { f->txtanno[0]->setText(QStringLiteral("2025")); });
        // With too few pages there would be hardly any breaks to check.
        ASSERT_GT(pages.size(), 3) << name;
        // "Importo Stato" ends the column headings, so the word caught after it is the first one
        // of the page's body.
        static const QRegularExpression start(QStringLiteral("Importo Stato (\\S+)"));
        for (int i = 0; i < pages.size(); ++i) {
            const auto found = start.match(pages[i]);
            ASSERT_TRUE(found.hasMatch()) << name << " " << i;
            // The register by number must begin a page with a number of six digits, the one by
            // client with the client's heading.
            if (QLatin1String(name) == QLatin1String("stamparegarch"))
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}$")).match(found.captured(1)).hasMatch())
                    << name << " page " << i + 1 << ": " << pages[i].toStdString();
            else
                EXPECT_EQ(found.captured(1), QStringLiteral("Cliente:")) << name << " page " << i + 1 << ": " << pages[i].toStdString();
        }
        const QString all = pages.join(QLatin1Char(' '));
        // At least one page has to show a continuation: either the crowded registration repeating
        // its number, or a client's heading repeated with "(segue)".
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Importo Stato \\d{6} \\(segue\\) \\d\\d/\\d\\d/2025 AFFOLLATA"))) ||
                    all.contains(QRegularExpression(QStringLiteral("Importo Stato Cliente: \\d+ - \\S+ \\S+ \\(segue\\)"))))
            << name << ": " << all.toStdString();
    }
}

// A 70-character name, the longest the archive stores, prints whole in the register by client.
TEST_F(Registri, TheLongestNameTheArchiveHoldsPrintsWhole)
{
    // Wide capitals and a word that takes a whole line: the heading of the register by client
    // cannot hold it on one line.
    const QString name = QStringLiteral("MWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMW MASSIMILIANO WOLFGANG MARIA");
    const int lunga = work.addCompany({{"Denominazione", name}, {"ComuneResidenza", "Milano"}});
    registra({work.addService({{lunga}}, {{"Descrizione", "Perizia"}, {"ImportoEuro", 1.0}, {"DataRegistrazione", "20250601"}})});
    // Read back from the archive, because the register prints the stored spelling, not the typed
    // one. The archive's idCodice is the id the company got in the working data.
    const QString stored = scalar(QStringLiteral("SELECT Denominazione FROM regarchSoggetti WHERE idCodice = ?"), {QString::number(lunga)});
    // Were the name stored much shorter, it would fit on a line and the checks below would prove
    // nothing.
    ASSERT_GE(stored.size(), 60) << stored.toStdString();
    // The column that prints the client's name, in twips from the printable width's left.
    const std::tuple<const char *, int, int> registers[] = {
        {"stampacliente", 0, 9000}, {"stamparegarch", 2600, 6200}, {"stampacronologiche", 2600, 6200}};
    // The underscore is there because register is a reserved word in C++.
    for (const auto &[register_, left, right] : registers) {
        const QString text = stampa(register_);
        // Words are strung together without blanks over all the pages, so a name broken over
        // several lines becomes one piece again. The stored name loses its blanks before the
        // comparison for the same reason.
        QString column;
        for (int page = 0; page < pages.size(); ++page) {
            std::vector<PdfText::Word> words = PdfText::words(lastFile, page);
            // Puts the words in reading order: those whose heights differ by no more than 1 are on
            // one line and go from left to right.
            std::stable_sort(words.begin(), words.end(), [](const PdfText::Word &a, const PdfText::Word &b) {
                return a.y < b.y - 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x);
            });
            // Twips become points by dividing by 20, after adding the 850 of the left margin. For
            // the register by number the column runs from (850 + 2600) / 20 = 172.5 to (850 +
            // 6200) / 20 = 352.5, with one point of tolerance on the left.
            for (const PdfText::Word &word : words)
                if (word.x >= (850 + left) / 20.0 - 1 && word.x < (850 + right) / 20.0)
                    column += word.text;
        }
        EXPECT_TRUE(column.contains(QString(stored).remove(u' '))) << register_ << ": " << column.toStdString();
        // An ellipsis would mean that some text was cut to fit.
        EXPECT_FALSE(text.contains(QStringLiteral("…"))) << register_;
    }
}

} // namespace
