/*
 * Drives the pick list window through its search box, keys and mouse, and checks which rows it
 * shows, how it lays them out and what it reports as picked. A runner takes the place of the modal
 * loop: it shows the window, lets pending events run and then calls the test's script. A test
 * therefore installs its script first, sets up the window next and calls Show() last; the script
 * fills captured locals, which are mostly checked once Show() has returned.
 */
#include "platform/common/ZoomWindow.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The pick list run by a script of the operator's actions instead of a modal loop.
class ScriptedZoom
{
public:
    // Must be built before Show() is called. The runner captures this in order to count, so the
    // object has to stay at its address and outlive the run.
    explicit ScriptedZoom(std::function<void(ZoomWindow &)> actions)
    {
        ZoomWindow::setRunner([actions = std::move(actions), this](ZoomWindow &window) {
            ++shown;
            window.show();
            QCoreApplication::processEvents();
            actions(window);
        });
    }
    // Clears the runner, since the stored lambda would otherwise point to a destroyed object.
    ~ScriptedZoom() { ZoomWindow::setRunner({}); }
    int shown = 0;
};

// Looks the column up by its displayed heading, not by its field name, so NomeProvincia is found
// under Provincia when that heading was given. An unknown heading returns a marker text, which
// makes a comparison fail with the missing name in its message.
QString cell(const ZoomWindow &window, int row, const QString &column)
{
    const QAbstractItemModel *model = window.list()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == column)
            return model->index(row, c).data().toString();
    return QStringLiteral("<no column %1>").arg(column);
}

// The provinces with the code searched first.
void provinces(ZoomWindow &window)
{
    window.setCaption(QStringLiteral("Province"));
    window.setTableName(QStringLiteral("lckProvince"));
    window.AddColumn(QStringLiteral("Sigla"), QString(), QStringLiteral("SiglaProvincia"), KvValue(), ZoomWindow::Code, 1000);
    window.AddColumn(QStringLiteral("NomeProvincia"), QString(), QString(), KvValue(), ZoomWindow::Description, 3000,
                     QStringLiteral("Provincia"));
}

// The database is built once and shared by the tests of this suite, so a test must leave its rows
// as it found them.
class PickList : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { firm = new FirmDatabase; }
    static void TearDownTestSuite()
    {
        delete firm;
        firm = nullptr;
    }
    static FirmDatabase *firm;
};
FirmDatabase *PickList::firm = nullptr;

// Typing keeps the rows holding the text in any shown column, whatever its case.
TEST_F(PickList, TypingNarrowsTheRowsAndEnterPicks)
{
    int rowsForM = 0;
    QStringList notHolding;
    QString firstForMil, header;
    ScriptedZoom zoom([&](ZoomWindow &window) {
        QTableView *list = window.list();
        header = list->model()->headerData(list->horizontalHeader()->logicalIndex(1), Qt::Horizontal).toString();
        UserInput::type(window.searchBox(), QStringLiteral("m"));
        rowsForM = list->model()->rowCount();
        for (int row = 0; row < rowsForM; ++row) {
            // Code and name are joined because a match in either one is enough: for m a row may
            // stay through its code, as MI, or only through its name, as BG Bergamo.
            const QString shown = cell(window, row, QStringLiteral("Sigla")) + QLatin1Char(' ') + cell(window, row, QStringLiteral("Provincia"));
            if (!shown.contains(QLatin1Char('m'), Qt::CaseInsensitive))
                notHolding << shown;
        }
        // Adds to the m already typed, so the search is now mIL; the mixed case must still find
        // Milano.
        UserInput::type(window.searchBox(), QStringLiteral("IL"));
        firstForMil = cell(window, 0, QStringLiteral("Provincia"));
        UserInput::press(window.searchBox(), Qt::Key_Return);
    });
    ZoomWindow window;
    provinces(window);
    window.Show();
    EXPECT_EQ(zoom.shown, 1);
    EXPECT_GT(rowsForM, 8) << "the provinces whose code begins with M and those whose name holds an m";
    EXPECT_EQ(notHolding, QStringList());
    EXPECT_EQ(header, QStringLiteral("Provincia"));
    EXPECT_EQ(firstForMil, QStringLiteral("Milano"));
    ASSERT_TRUE(window.selected());
    // Positions count from 1 and names ignore case, so 1 and sigla reach the same value; position
    // 3, past the two columns, gives an empty value.
    EXPECT_EQ(window.SelectedFields(1).toString(), QStringLiteral("MI"));
    EXPECT_EQ(window.SelectedFields(2).toString(), QStringLiteral("Milano"));
    EXPECT_EQ(window.SelectedFields(QStringLiteral("sigla")).toString(), QStringLiteral("MI"));
    EXPECT_EQ(window.SelectedFields(QStringLiteral("nomeprovincia")).toString(), QStringLiteral("Milano"));
    EXPECT_TRUE(window.SelectedFields(3).isEmpty());
}

// Values come before headings: a tax code is never cut for a long heading over two letters,
// a long heading wraps at its words, a long text wraps in its rows, and nothing scrolls sideways.
TEST_F(PickList, ColumnsTakeTheWidthOfTheirValues)
{
    QStringList cut;
    // Starts as true so that the test fails if the script never runs; an empty cut list alone
    // would then look like success.
    bool scrolls = true;
    ScriptedZoom zoom([&](ZoomWindow &window) {
        QTableView *list = window.list();
        window.resize(640, 420);
        QCoreApplication::processEvents();
        scrolls = list->horizontalScrollBar()->maximum() > 0;
        QHeaderView *header = list->horizontalHeader();
        const QFontMetrics metrics = header->fontMetrics();
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            if (list->isColumnHidden(c))
                continue;
            const QString heading = list->model()->headerData(c, Qt::Horizontal).toString();
            const int width = list->columnWidth(c);
            for (const QString &word : heading.split(QLatin1Char(' ')))
                if (metrics.horizontalAdvance(word) > width)
                    cut << QStringLiteral("heading word %1 of %2").arg(word, heading);
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, width - 6, 10000), Qt::TextWordWrap, heading);
            if (wrapped.height() > header->height())
                cut << QStringLiteral("heading %1 (%2 > %3)").arg(heading).arg(wrapped.height()).arg(header->height());
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QString value = list->model()->index(row, c).data().toString();
                const QFontMetrics cells = list->fontMetrics();
                const QRect needed = cells.boundingRect(QRect(0, 0, width - 8, 10000), Qt::TextWordWrap, value);
                // A value may be wider than its column if its row is tall enough for the wrapped
                // text. In a column of 100 pixels 92 are counted: a text of 90 passes at once, one
                // of 150 needs a row as high as its wrapped lines.
                if (cells.horizontalAdvance(value) > width - 8 && needed.height() > list->rowHeight(row))
                    cut << QStringLiteral("value %1").arg(value.left(20));
                // Up to 16 characters, the length of the tax codes below, a value must stay on one
                // line even where the row has height to spare.
                if (value.size() <= 16 && cells.horizontalAdvance(value) > width - 8)
                    cut << QStringLiteral("short value %1").arg(value);
            }
        }
        UserInput::press(window.searchBox(), Qt::Key_Escape);
    });
    ZoomWindow window;
    window.setCaption(QStringLiteral("Rappresentante Legale"));
    // The text is put between single quotes in the SQL, so it must not hold an apostrophe.
    const QString violation = QStringLiteral("Trasferimento di denaro contante o di titoli al portatore in euro o in valuta estera, "
                                             "effettuato a qualsiasi titolo tra soggetti diversi, di valore pari o superiore alla soglia "
                                             "consentita (art. 49, comma 1).");
    window.setSqlText(QStringLiteral("SELECT 'Rossi Mario' AS Denominazione, 'RSSMRA75A01F205X' AS CodiceFiscale, 'MI' AS "
                                     "SiglaProvinciaResidenza, '%1' AS Nota UNION ALL SELECT 'Bianchi Anna', 'BNCNNA80A41L219Y', "
                                     "'TO', 'Breve'").arg(violation));
    window.AddColumn(QStringLiteral("Denominazione"), QString(), QString(), KvValue(), ZoomWindow::Description, 3000);
    // The tax code asks for 1000 against 3000 for the others, so a split by these numbers alone
    // would give its 16 characters the narrowest column.
    window.AddColumn(QStringLiteral("CodiceFiscale"), QString(), QString(), KvValue(), ZoomWindow::Description, 1000);
    window.AddColumn(QStringLiteral("SiglaProvinciaResidenza"), QString(), QString(), KvValue(), ZoomWindow::Description, 3000);
    window.AddColumn(QStringLiteral("Nota"), QString(), QString(), KvValue(), ZoomWindow::Description, 3000);
    window.Show();
    EXPECT_EQ(cut, QStringList());
    EXPECT_FALSE(scrolls);
}

// Rows wrapped while the list was still narrow (before it was laid out, or made narrower by the
// operator) go back to one line once their values fit again.
TEST_F(PickList, RowsWhoseValuesFitAreOneLineHigh)
{
    QStringList tall;
    ScriptedZoom zoom([&](ZoomWindow &window) {
        QTableView *list = window.list();
        // Narrow first and wide afterwards, with the events run after each step so that both
        // widths are really laid out. Rows wrapped at 160 would stay too high if widening did not
        // measure them again.
        window.resize(160, 420);
        QCoreApplication::processEvents();
        window.resize(640, 420);
        QCoreApplication::processEvents();
        // The first value is one line at any width.
        const int line = list->rowHeight(0);
        for (int row = 1; row < list->model()->rowCount(); ++row)
            if (list->rowHeight(row) != line)
                tall << cell(window, row, QStringLiteral("Descrizione"));
        UserInput::press(window.searchBox(), Qt::Key_Escape);
    });
    ZoomWindow window;
    window.setCaption(QStringLiteral("Prestazione"));
    window.setSqlText(QStringLiteral("SELECT 'Tenuta della contabilità' AS Descrizione UNION ALL SELECT 'Trasformazione, fusione e "
                                     "scissione di società' UNION ALL SELECT 'Cessione o conferimento di azienda'"));
    window.AddColumn(QStringLiteral("Descrizione"), QString(), QString(), KvValue(), ZoomWindow::Description, 3000);
    window.Show();
    // Without this a script that never ran would pass, as tall would be empty too.
    EXPECT_EQ(zoom.shown, 1);
    EXPECT_EQ(tall, QStringList());
}

TEST(PickListHeadings, ColumnNamesReadAsWords)
{
    // A new word starts at an underscore or where a capital follows small letters. A run of
    // capitals stays whole, so CAPResidenza gives CAP and residenza. A leading id or ID before a
    // capital turns the whole name into Codice, but Identificazione has a small letter there and
    // is kept.
    const QList<QPair<const char *, const char *>> cases = {
        {"CodiceFiscale", "Codice fiscale"}, {"SpecieGiuridica", "Specie giuridica"}, {"idSoggetto", "Codice"},
        {"IDDestinatario", "Codice"},        {"idViolazione", "Codice"},             {"CAP", "CAP"},
        {"CAPResidenza", "CAP residenza"},   {"descrizione", "Descrizione"},         {"Denominazione", "Denominazione"},
        {"data_registrazione", "Data registrazione"}, {"Identificazione", "Identificazione"},
    };
    for (const auto &[name, heading] : cases)
        EXPECT_EQ(ZoomWindow::heading(QString::fromLatin1(name)), QString::fromLatin1(heading)) << name;
}

TEST_F(PickList, DoubleClickPicksThatRowAndCancelPicksNothing)
{
    QString clicked;
    ScriptedZoom zoom([&](ZoomWindow &window) {
        QTableView *list = window.list();
        UserInput::press(window.searchBox(), Qt::Key_Down);
        const QModelIndex second = list->currentIndex();
        clicked = cell(window, second.row(), QStringLiteral("Sigla"));
        UserInput::doubleClick(list, second);
    });
    ZoomWindow window;
    provinces(window);
    window.setFilter(QStringLiteral("SiglaProvincia LIKE 'M%'"));
    window.Show();
    ASSERT_TRUE(window.selected());
    EXPECT_EQ(clicked, QStringLiteral("MC"));   // the second row of the filtered list
    EXPECT_EQ(window.SelectedFields(1).toString(), clicked);

    // Replaces the runner of zoom, which is still alive but no longer called. This one is
    // destroyed first, and both destructors leave the runner empty.
    ScriptedZoom cancel([](ZoomWindow &window) { UserInput::press(window.searchBox(), Qt::Key_Escape); });
    ZoomWindow again;
    provinces(again);
    again.Show();
    EXPECT_FALSE(again.selected());
    EXPECT_TRUE(again.SelectedFields(1).isEmpty());
}

TEST_F(PickList, TypedTextIsMatchedLiterally)
{
    int percent = -1, quote = -1, underscore = -1;
    QString quoted;
    ScriptedZoom zoom([&](ZoomWindow &window) {
        // In an SQL LIKE pattern % matches any text and _ any one character; taken as such, both
        // would keep the rows instead of giving 0. An apostrophe would end a quoted text early.
        UserInput::type(window.searchBox(), QStringLiteral("%"));
        percent = window.list()->model()->rowCount();
        window.searchBox()->clear();
        UserInput::type(window.searchBox(), QStringLiteral("'"));
        quote = window.list()->model()->rowCount();
        quoted = cell(window, 0, QStringLiteral("Nome provincia"));
        window.searchBox()->clear();
        UserInput::type(window.searchBox(), QStringLiteral("_"));
        underscore = window.list()->model()->rowCount();
        UserInput::press(window.searchBox(), Qt::Key_Return);   // nothing to pick: the window stays
        EXPECT_TRUE(window.isVisible());
        window.reject();
    });
    ZoomWindow window;
    window.setSqlText(QStringLiteral("SELECT SiglaProvincia, NomeProvincia FROM lckProvince"));
    window.Show();
    EXPECT_EQ(percent, 0);
    EXPECT_EQ(quote, 1);
    EXPECT_EQ(quoted, QStringLiteral("L'Aquila"));
    EXPECT_EQ(underscore, 0);
    EXPECT_FALSE(window.selected());
    // A typed apostrophe that broke the query could still show up as a reported error, hence the
    // check on the reporter.
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

} // namespace
