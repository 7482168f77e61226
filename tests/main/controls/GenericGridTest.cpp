/*
 * Drives the generic grid form the way an operator would: a grid is opened by name through the
 * navigator, its buttons are clicked or its default action is fired, and the outcome is read from
 * what that left behind. The fixture registers factories for grids, grid classes and the entry
 * form on the desk's host, so the navigator creates the objects while the test runs. Their traces
 * are static lists, lastEntry and the scripted interaction's messages, and SetUp empties the lists
 * before each test. Rows are chosen with setBookmark first, because the actions work on the
 * current row.
 */
#include "main/controls/HoverControl.h"
#include "main/controls/frmGenericGrid.h"
#include "platform/common/CommonApplication.h"
#include "platform/errors/ErrorNumbers.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The orders grid under a title and with buttons of the test's choosing.
class ChosenGridClass : public TestGridClass
{
public:
    ChosenGridClass(const QString &name, const QString &buttons) : m_name(name), m_buttons(buttons) {}
    QString formName() const override { return m_name; }
    QString buttonsVisible() const override { return m_buttons; }

private:
    QString m_name, m_buttons;
};

// A regulations list: titles and the hidden file names of the documents.
class RegulationsClass : public TestGridClass
{
public:
    RegulationsClass()
    {
        m_fields.Add(QStringLiteral("Normativa")).setWidth(11000);
        // The width of -1 keeps this column out of sight, yet its value stays readable for
        // PrinterCommand.
        m_fields.Add(QStringLiteral("fileNormativa")).setWidth(-1);
    }
    QString formName() const override { return QStringLiteral("Normativa"); }
    QString buttonsVisible() const override { return QStringLiteral("NNNSN"); }
    DataFields *fieldsClass() override { return &m_fields; }
    QString sqlCommand() const override
    {
        return QStringLiteral("SELECT Titolo AS Normativa, File AS fileNormativa FROM Documenti ORDER BY Titolo");
    }
    // Records the file name instead of opening a document. The field was added as "fileNormativa"
    // and is asked for in lower case, so the lookup has to ignore case.
    void PrinterCommand() override { opened << m_fields.item(QStringLiteral("filenormativa")).value().toString(); }

    // Static because the instance is made by a factory inside the navigator's work; the test never
    // holds a pointer to it.
    static inline QStringList opened;

private:
    DataFields m_fields;
};

class GenericGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database has to be open before the first INSERT below.
        files.open(manager());
        // arg() replaces both %1 markers, so i = 2 inserts (2, 'Cliente 2').
        for (int i = 1; i <= 3; ++i)
            manager().mainConnection().Execute(QStringLiteral("INSERT INTO Ordini VALUES (%1, 'Cliente %1')").arg(i));
        // Keys are in capitals although the tests open "Ordini_C" and "Normativa_C"; the name is
        // matched in capitals.
        desk.host.grids[QStringLiteral("ORDINI_C")] = [] { return new frmGenericGrid; };
        desk.host.grids[QStringLiteral("NORMATIVA_C")] = [] { return new frmGenericGrid; };
        desk.host.classes[QStringLiteral("NORMATIVA_C")] = [] { return new RegulationsClass; };
        // Keeps the newest entry form, so a test can tell whether an action opened one and what it
        // was asked to read.
        desk.host.forms[QStringLiteral("ORDINEFORM")] = [this] { return lastEntry = new TestEntryForm; };
        // Static lists outlive a test; rows left from the one before would break the exact
        // comparisons.
        TestGridClass::deleted.clear();
        RegulationsClass::opened.clear();
        interaction = ScriptedInteraction::install();
    }
    void TearDown() override { manager().Close(); }

    static DatabaseManager &manager() { return CommonApplication::instance().databaseManager(); }
    frmGenericGrid *open(const QString &name, const QString &buttons)
    {
        // Replaces the factory at each call, so one test can open the grid with several button
        // strings. The strings are captured by value because the factory stays registered after
        // this call returns.
        desk.host.classes[QStringLiteral("ORDINI_C")] = [name, buttons] { return new ChosenGridClass(name, buttons); };
        desk.navigator.openGrid(QStringLiteral("Ordini_C"));
        // Gives null when the active form is of another type, which callers check before using it.
        return qobject_cast<frmGenericGrid *>(desk.navigator.activeForm());
    }
    template <typename T> static T *child(QWidget *form, const char *name)
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    static DataGrid *grid(QWidget *form) { return child<DataGrid>(form, "gridGeneric"); }
    void closeEntry()
    {
        desk.navigator.closeForm(lastEntry);
        // Back to null, so that the next non-null check proves a new form was opened and not that
        // an old one lingers.
        lastEntry = nullptr;
    }

    OrderFiles files;
    NavigatorDesk desk;
    TestEntryForm *lastEntry = nullptr;
    std::shared_ptr<ScriptedInteraction> interaction;
};

TEST_F(GenericGrid, ShowsTheClassAndItsButtonsReachTheGrid)
{
    frmGenericGrid *form = open(QStringLiteral("Ordine"), QStringLiteral("SSSNN"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QLabel>(form, "LblHeaders")->text(), QStringLiteral("Ordine"));
    EXPECT_EQ(desk.navigator.currentToolbar(), Navigator::GridToolbar);
    EXPECT_EQ(form->baseGrid()->defaultAction(), QStringLiteral("Update"));

    UserInput::click(child<HoverControl>(form, "BtnNuovo"));
    ASSERT_NE(lastEntry, nullptr);
    EXPECT_EQ(lastEntry->baseForm()->mode(), FormBase::New);
    closeEntry();

    grid(form)->setBookmark(2);
    UserInput::click(child<HoverControl>(form, "BtnModifica"));
    ASSERT_NE(lastEntry, nullptr);
    EXPECT_TRUE(lastEntry->calls.contains(QStringLiteral("Read:2")));
    closeEntry();

    // The last row is the one deleted, so rows 1 and 2 remain and bookmark 1 is still valid
    // further down.
    grid(form)->setBookmark(3);
    UserInput::click(child<HoverControl>(form, "BtnElimina"));
    EXPECT_EQ(TestGridClass::deleted, QList<int>{3});
    EXPECT_EQ(form->baseGrid()->recordCount(), 2);

    // A double click modifies the row.
    grid(form)->setBookmark(1);
    emit grid(form)->DefaultAction();
    ASSERT_NE(lastEntry, nullptr);
    EXPECT_TRUE(lastEntry->calls.contains(QStringLiteral("Read:1")));
    EXPECT_TRUE(interaction->shown().isEmpty()) << qPrintable(interaction->messages().join(QLatin1Char('|')));
}

TEST_F(GenericGrid, ButtonsFollowTheFirstThreeLetters)
{
    // The first three letters stand for new, modify and delete in that order. Only a capital S
    // shows a button: "sSS" hides the first, and letters that are absent count as hidden, so "S"
    // shows the first alone and "" shows none.
    const struct
    {
        const char *flags;
        bool nuovo, modifica, elimina;
    } cases[] = {
        {"NNNSN", false, false, false}, {"NSSSS", false, true, true}, {"S", true, false, false},
        {"", false, false, false},      {"sSS", false, true, true},
    };
    for (const auto &c : cases) {
        frmGenericGrid *form = open(QStringLiteral("Ordine"), QString::fromLatin1(c.flags));
        ASSERT_NE(form, nullptr);
        // isHidden() asks about the button itself; isVisible() would also be false whenever the
        // window around it is not on screen.
        EXPECT_EQ(!child<HoverControl>(form, "BtnNuovo")->isHidden(), c.nuovo) << c.flags;
        EXPECT_EQ(!child<HoverControl>(form, "BtnModifica")->isHidden(), c.modifica) << c.flags;
        EXPECT_EQ(!child<HoverControl>(form, "BtnElimina")->isHidden(), c.elimina) << c.flags;
        desk.navigator.closeForm(form);
    }
}

TEST_F(GenericGrid, FailedActionIsReportedAndShown)
{
    // With no orders left, Modify has no row to work on and must fail before an entry form opens.
    manager().mainConnection().Execute(QStringLiteral("DELETE FROM Ordini"));
    frmGenericGrid *form = open(QStringLiteral("Ordine"), QStringLiteral("SSS"));
    UserInput::click(child<HoverControl>(form, "BtnModifica"));
    EXPECT_EQ(lastEntry, nullptr);
    // Guards last(), which must not be called on an empty list.
    ASSERT_FALSE(interaction->shown().isEmpty());
    const ScriptedInteraction::Shown &shown = interaction->shown().last();
    ASSERT_EQ(shown.kind, QStringLiteral("errors"));
    ASSERT_EQ(shown.entries.size(), 1);
    // The number says the error was already recorded further down, while the source must still end
    // with the click handler it passed through.
    EXPECT_EQ(shown.entries.first().number, ErrorNumbers::AlreadyReported);
    EXPECT_TRUE(shown.entries.first().source.endsWith(QStringLiteral(".frmGenericGrid.BtnModifica_Click")));
}

TEST_F(GenericGrid, RegulationsOpenOnlyDocumentsOfTheirFolder)
{
    manager().mainConnection().Execute(QStringLiteral("CREATE TABLE Documenti (Titolo TEXT, File TEXT)"));
    manager().mainConnection().Execute(
        QStringLiteral("INSERT INTO Documenti VALUES ('Decreto', 'decreto 231.pdf'), ('Fuori', '../../segreto.pdf'), "
                       "('Radice', '/etc/passwd')"));
    // Sorted by title, the rows are 1 Decreto, 2 Fuori and 3 Radice, which fixes the order of the
    // messages checked below.
    desk.navigator.openGrid(QStringLiteral("Normativa_C"));
    auto *form = qobject_cast<frmGenericGrid *>(desk.navigator.activeForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->baseGrid()->defaultAction(), QStringLiteral("Print2"));
    EXPECT_TRUE(child<HoverControl>(form, "BtnNuovo")->isHidden());

    // Row 1 reaches PrinterCommand; rows 2 and 3 name files outside the folder and each leave a
    // message instead.
    for (int row = 1; row <= 3; ++row) {
        grid(form)->setBookmark(row);
        emit grid(form)->DefaultAction();
    }
    EXPECT_EQ(RegulationsClass::opened, QStringList{QStringLiteral("decreto 231.pdf")});
    const QStringList messages = interaction->messages();
    ASSERT_EQ(interaction->shown().size(), 2);
    EXPECT_TRUE(interaction->shown().at(0).entries.first().description.contains(QStringLiteral("../../segreto.pdf")));
    EXPECT_TRUE(interaction->shown().at(1).entries.first().description.contains(QStringLiteral("non si trova nella cartella Normativa")));

    // Only the exact name marks the regulations list.
    frmGenericGrid *other = open(QStringLiteral("normativa"), QStringLiteral("NNNSN"));
    EXPECT_EQ(other->baseGrid()->defaultAction(), QStringLiteral("Update"));
}

TEST_F(GenericGrid, ResizeScalesTheShownColumnsFromTheirFields)
{
    frmGenericGrid *form = open(QStringLiteral("Ordine"), QStringLiteral("NNN"));
    // Fields count from 1 and grid columns from 0, so item(1) belongs to column(0) and item(2) to
    // column(1).
    DataFields *fields = form->baseGrid()->gridClass()->fieldsClass();
    fields->item(1).setWidth(-1);
    fields->item(2).setWidth(2000);
    const double hiddenBefore = grid(form)->column(0).width();
    // Only the horizontal factor touches widths: 2000 * 1.5 = 3000. The hidden column, at -1, must
    // keep the width it had, not be scaled to -1.5.
    emit form->resizeHelper()->CustomResize(1.5, 3.0);
    EXPECT_EQ(grid(form)->column(0).width(), hiddenBefore);
    EXPECT_DOUBLE_EQ(grid(form)->column(1).width(), 3000);
}

} // namespace
