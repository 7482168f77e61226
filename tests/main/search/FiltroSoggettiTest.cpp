/*
 * Checks the filter page of the archived subjects at two levels. Some tests fill a page by hand,
 * give it a FilterBase, call Applyfilter and run the resulting text as SQL through codici. The
 * others open grid and page through the navigator and press toolbar buttons, so that applying,
 * closing, remembering and refusing are seen from outside. Both read the archive that the search
 * fixture prepares, whose four subjects are the starting count.
 */
#include "main/controls/QXTextBox.h"
#include "main/search/FiltroRicercaSogg_F.h"
#include "main/search/RegarchSoggetti_C.h"
#include "main/search/RegarchSoggetti_F.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/navigator/GridBase.h"
#include "tests/main/search/SearchFixture.h"
#include "tests/support/WaitFor.h"

namespace {

using FiltroSoggetti = ArchiveSearch;

// The codes of the subject versions a filter text finds, in the grid's order.
QStringList codici(const QString &filterText)
{
    QStringList found;
    RegarchSoggetti_C grid;
    // The filter text enters the statement as it stands and no values are bound, so all quoting
    // and escaping must already be done by Applyfilter. Ordering by code and then by DataRettifica
    // keeps the expected lists stable.
    const QString sql = GridQuery::build(grid.sqlCommand(), filterText, QStringLiteral("idCodice ASC, DataRettifica ASC"));
    for (auto rows = BoundStatement::open(CommonApplication::instance().databaseManager().regarchConnection(), sql, {}); !rows->eof();
         rows->MoveNext())
        found << rows->field(QStringLiteral("idCodice")).value().toString() + QLatin1Char('/') + rows->field(QStringLiteral("idStato")).value().toString();
    return found;
}

// The subject grid opened through the navigator; opened is the filter page it opens last.
IFormGridable *grigliaSoggetti(NavigatorDesk &nav, FiltroRicercaSogg_F *&opened)
{
    nav.host.classes[QStringLiteral("REGARCHSOGGETTI_C")] = [] { return new RegarchSoggetti_C; };
    nav.host.grids[QStringLiteral("REGARCHSOGGETTI_C")] = [] { return new RegarchSoggetti_F; };
    // The maker writes through a reference to the caller's pointer, so that variable must live as
    // long as pages can be made. Each new page overwrites it.
    nav.host.forms[QStringLiteral("FILTRORICERCASOGG_F")] = [&opened] { return opened = new FiltroRicercaSogg_F; };
    nav.navigator.openGrid(QStringLiteral("regarchsoggetti_c"));
    // The cast gives null when the active form is no grid, hence the ASSERT_NE in the callers.
    return dynamic_cast<IFormGridable *>(nav.navigator.activeForm());
}

TEST_F(FiltroSoggetti, EachCriterionGivesItsTextAndFindsItsSubjects)
{
    // The comparison below is exact, so the blanks here count too. The table names come from
    // TableName because the text must carry them as the database manager gives them.
    const QString from = QStringLiteral("          FROM ") + databases().TableName(QStringLiteral("regarchSoggetti"))
                         + QStringLiteral(" CLIENTI  LEFT JOIN ") + databases().TableName(QStringLiteral("sgnSoggetti"))
                         + QStringLiteral(" CLIENTIEXT  ON CLIENTI.idSoggetto = CLIENTIEXT.idSoggettoRegarch ");
    // One row of the table: controls fills the page, where is the text expected after the common
    // FROM (empty without criteria), found is what codici must return, as "code/state": "3/0" is
    // code 3 in state 0.
    struct Caso
    {
        const char *name;
        std::function<void(FiltroRicercaSogg_F *)> controls;
        QString where;
        QStringList found;
    };
    const Caso cases[] = {
        {"nothing", [](FiltroRicercaSogg_F *) {}, QString(), {"1/0", "2/0", "3/0", "4/0"}},
        {"code and name: the code counts",
         [](FiltroRicercaSogg_F *f) {
             // With both boxes filled the name leaves no trace in the WHERE.
             f->cliente.codice->setText(QStringLiteral("3"));
             f->cliente.denominazione->setText(QStringLiteral("ROSSI MARIO"));
         },
         QStringLiteral(" WHERE (CLIENTI.idCodice = '3')"), {"3/0"}},
        {"the whole name", [](FiltroRicercaSogg_F *f) { f->cliente.denominazione->setText(QStringLiteral("ROSSI")); },
         QStringLiteral(" WHERE (CLIENTI.Denominazione = 'ROSSI')"), {}},
        {"town, like, and women",
         [](FiltroRicercaSogg_F *f) {
             // A town is searched as a part, between % signs, while a name must match whole:
             // "ROSSI" alone finds nobody although ROSSI MARIO is archived.
             f->cliente.comune->setText(QStringLiteral("milano"));
             f->cliente.donne->setValue(true);
         },
         QStringLiteral(" WHERE (CLIENTI.Comune like '%milano%' ESCAPE '\\') AND (CLIENTI.idSesso = '2')"), {"2/0"}},
        {"legal persons, stored with one blank", [](FiltroRicercaSogg_F *f) { f->cliente.giuridiche->setValue(true); },
         QStringLiteral(" WHERE (Trim(CLIENTI.idSesso) = '')"), {"4/0"}},
        {"a whole name as the archive writes it", [](FiltroRicercaSogg_F *f) { f->cliente.denominazione->setText(QStringLiteral("D'ANGELO ANNA")); },
         QStringLiteral(" WHERE (CLIENTI.Denominazione = 'D´ANGELO ANNA')"), {"2/0"}},
        {"the delimiter doubled", [](FiltroRicercaSogg_F *f) { f->cliente.rilasciatoDa->setText(QStringLiteral("D'Italia")); },
         QStringLiteral(" WHERE (CLIENTI.AutoritaRilascioDocumento like '%D''Italia%' ESCAPE '\\')"), {}},
        {"modified from a date",
         [](FiltroRicercaSogg_F *f) {
             // Dates are turned round to year, month, day, so 01/01/2024 becomes '20240101' and
             // comparing texts compares dates.
             f->cliente.soloModAnn->setValue(true);
             f->cliente.daData->setText(QStringLiteral("01/01/2024"));
         },
         QStringLiteral(" WHERE (CLIENTI.DataRettifica >= '20240101')"), {}},
        {"birth date", [](FiltroRicercaSogg_F *f) { f->cliente.dataNascita->setText(QStringLiteral("24/12/1975")); },
         QStringLiteral(" WHERE (CLIENTI.DataNascita = '19751224')"), {"3/0"}},
    };
    for (const Caso &c : cases) {
        SCOPED_TRACE(c.name);
        // A new page and a new filter for each case: a box filled in one case cannot add a
        // condition to the next.
        FiltroRicercaSogg_F f;
        FilterBase filter(nullptr, nullptr);
        f.setBaseFilter(&filter);
        c.controls(&f);
        f.Applyfilter();
        EXPECT_EQ(filter.filterText(), from + c.where);
        EXPECT_EQ(codici(filter.filterText()), c.found);
        EXPECT_EQ(errors(), QStringList());
    }
}

TEST_F(FiltroSoggetti, FiltersTheSubjectGridAndRemembersItsCriteria)
{
    FiltroRicercaSogg_F *opened = nullptr;
    IFormGridable *grid = grigliaSoggetti(nav, opened);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->baseGrid()->recordCount(), 4);

    // The button makes the page, and its maker sets opened.
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    ASSERT_NE(opened, nullptr);
    opened->cliente.comune->setText(QStringLiteral("milano"));
    // Ticks are set before the boxes that go with them, the order in which the reopened page is
    // expected to restore them.
    opened->cliente.diretta->setValue(true);
    opened->cliente.numeroDocumento->setText(QStringLiteral("AB1234567"));
    opened->cliente.soloModAnn->setValue(true);
    opened->cliente.aData->setText(QStringLiteral("31/12/2030"));
    nav.navigator.PressButton(Navigator::FilterToolbar, QStringLiteral("Applica Filtro"));
    EXPECT_EQ(grid->baseGrid()->recordCount(), 1) << "D'Angelo Anna, identified directly";
    // The page may leave the navigator's list a little after the click, so the test waits. The
    // pointer is just compared, not followed, as the page may be gone by then.
    EXPECT_TRUE(waitFor([&] { return !nav.navigator.forms().contains(opened); }));

    // Cleared so that the next assertion proves a second page was made and the checks below do not
    // read the first one.
    opened = nullptr;
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->cliente.comune->text(), QString()) << "a town is remembered as its look-up value: a text that took no row of the list is not";
    EXPECT_TRUE(opened->cliente.diretta->value());
    EXPECT_TRUE(opened->cliente.numeroDocumento->isEnabledTo(opened)) << "the identification comes back before the documents";
    EXPECT_EQ(opened->cliente.numeroDocumento->text(), QStringLiteral("AB1234567"));
    EXPECT_TRUE(opened->cliente.aData->isEnabledTo(opened)) << "the tick comes back before its dates";
    EXPECT_FALSE(opened->cliente.aData->text().isEmpty());
}

// A date that does not exist is refused naming its box: the grid keeps its rows and the
// filter stays open for the correction.
TEST_F(FiltroSoggetti, AnImpossibleDateIsRefusedAndTheGridKeepsItsRows)
{
    FiltroRicercaSogg_F *opened = nullptr;
    IFormGridable *grid = grigliaSoggetti(nav, opened);
    ASSERT_NE(grid, nullptr);
    nav.navigator.PressButton(Navigator::GridToolbar, QStringLiteral("filtro"));
    ASSERT_NE(opened, nullptr);
    opened->cliente.comune->setText(QStringLiteral("milano"));
    opened->cliente.soloModAnn->setValue(true);
    // 2023 is no leap year, so the text has the form of a date but names no day.
    opened->cliente.daData->setText(QStringLiteral("29/02/2023"));
    // Counted just before the click, so that exactly one new message can be put down to the
    // refusal.
    const qsizetype before = desk->shown().size();
    nav.navigator.PressButton(Navigator::FilterToolbar, QStringLiteral("Applica Filtro"));
    EXPECT_EQ(grid->baseGrid()->recordCount(), 4);
    ASSERT_EQ(desk->shown().size(), before + 1);
    ASSERT_EQ(desk->shown().last().entries.size(), 1);
    EXPECT_EQ(desk->shown().last().entries[0].description,
              QStringLiteral("La data «29/02/2023» del campo \"Da data (Cliente)\" non è valida."));
    EXPECT_TRUE(nav.navigator.forms().contains(opened)) << "the filter stays open";
    // The correction goes into the same page, where the town typed before the refusal still
    // stands.
    opened->cliente.daData->setText(QStringLiteral("01/01/2024"));
    nav.navigator.PressButton(Navigator::FilterToolbar, QStringLiteral("Applica Filtro"));
    EXPECT_LT(grid->baseGrid()->recordCount(), 4);
}

TEST_F(FiltroSoggetti, AWholeNameInCapitalsWithAnAccentIsFound)
{
    // The filter searches the archive, not the working data, so the person has to get there
    // through a registered service first.
    const int niccolo = work.addPerson({{"Cognome", "Bianchi"}, {"Nome", "Niccolò"}, {"Denominazione", "Bianchi Niccolò"}});
    registra({work.addService({{niccolo}}, {{"Descrizione", "Successione"}, {"DataRegistrazione", "20241101"}})});
    // Both spellings must give the same text: capitals, with the accented letter written as the
    // plain one followed by an acute sign, Niccolò becoming NICCOLO´. The literals go through
    // fromUtf8 because ò takes two bytes.
    for (const char *typed : {"BIANCHI NICCOLÒ", "bianchi niccolò"}) {
        SCOPED_TRACE(typed);
        FiltroRicercaSogg_F f;
        FilterBase filter(nullptr, nullptr);
        f.setBaseFilter(&filter);
        f.cliente.denominazione->setText(QString::fromUtf8(typed));
        f.Applyfilter();
        EXPECT_TRUE(filter.filterText().endsWith(QStringLiteral(" WHERE (CLIENTI.Denominazione = 'BIANCHI NICCOLO´')")))
            << filter.filterText().toStdString();
        EXPECT_EQ(codici(filter.filterText()).size(), 1);
    }
}

// Taken as a wildcard, % would match any town. The empty result shows that it was escaped, as no
// town of the fixture contains the sign.
TEST_F(FiltroSoggetti, AWildcardTypedInATownIsTakenLiterally)
{
    FiltroRicercaSogg_F f;
    FilterBase filter(nullptr, nullptr);
    f.setBaseFilter(&filter);
    f.cliente.comune->setText(QStringLiteral("%"));
    f.Applyfilter();
    EXPECT_EQ(codici(filter.filterText()), QStringList());
}

} // namespace
