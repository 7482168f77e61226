#include "GridFixture.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/PagedRows.h"
#include "platform/controls/Twips.h"
#include "platform/data/Recordset.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

using DataGridTest = GridFixture;

GridColumn gridColumn(const QString &caption, const QString &dataField, double width, int type = GridColumn::FromData,
                      int alignment = GridColumn::Left, int presentation = GridColumn::Normal)
{
    GridColumn column;
    column.caption = caption;
    column.dataField = dataField;
    column.width = width;
    column.type = type;
    column.alignment = alignment;
    column.presentation = presentation;
    return column;
}

QList<int> shownBookmarks(const DataGrid &grid)
{
    QList<int> bookmarks;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        bookmarks.append(grid.RowBookmark(row).toInt());
    return bookmarks;
}

TEST_F(DataGridTest, LongListOpensAtOnceAndReachesItsEnd)
{
    grid.show();
    const std::shared_ptr<Recordset> rows = query(QStringLiteral("SELECT id, Nome FROM Righe ORDER BY id"));
    grid.setRecordset(rows);
    // Read whole at once: a statement left part-way keeps the file's shared lock, so that
    // another workstation could not commit while the grid is open.
    EXPECT_TRUE(rows->allFetched());
    EXPECT_EQ(grid.bookmark().toInt(), 1);

    // Ctrl+End goes to the last row of the whole list.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.bookmark().toInt(), kLongRows);
    EXPECT_EQ(grid.row(), kLongRows - 1);
    EXPECT_EQ(grid.column(1).value().toString(), QStringLiteral("Cliente 100000"));
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));

    // Left alone, the grid reads the rest, so that the scroll bar spans the whole list.
    DataGrid other;
    other.resize(700, 400);
    other.show();
    const std::shared_ptr<Recordset> again = query(QStringLiteral("SELECT id, Nome FROM Righe ORDER BY id"));
    other.setRecordset(again);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.model()->rowCount() == kLongRows; }, 20000));
    EXPECT_TRUE(again->allFetched());
    other.verticalScrollBar()->setValue(other.verticalScrollBar()->maximum());
    EXPECT_EQ(other.RowBookmark(other.rowAt(other.viewport()->height() - 2)).toInt(), kLongRows);

    // A filter reaches rows never shown yet.
    DataGrid filtered;
    filtered.setRecordset(query(QStringLiteral("SELECT id, Nome FROM Righe ORDER BY id")));
    filtered.column(0).setFilterText(QStringLiteral("9999"));
    EXPECT_EQ(shownBookmarks(filtered),
              (QList<int>{9999, 99990, 99991, 99992, 99993, 99994, 99995, 99996, 99997, 99998, 99999}));
}

// Ctrl+End on a list read by page shows its last row before the count is done, in the column
// the operator was in; the row stays current and in view while the count goes on to the end.
TEST_F(DataGridTest, CtrlEndShowsTheLastRowOfAListReadByPageBeforeItsCount)
{
    grid.resize(700, 400);
    grid.show();
    grid.setRows(std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Nome FROM Righe"),
                                             QVector<PagedRows::Term>{}, QStringLiteral("id")));
    ASSERT_FALSE(grid.rows()->counted());
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(grid.rows()->counted());
    EXPECT_EQ(grid.currentIndex().column(), 1);
    EXPECT_EQ(grid.row(), grid.model()->rowCount() - 1);
    EXPECT_EQ(grid.column(1).value().toString(), QStringLiteral("Cliente 100000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.rows()->counted(); }, 60000));
    QApplication::processEvents();
    EXPECT_EQ(grid.bookmark().toInt(), kLongRows);
    EXPECT_EQ(grid.column(1).value().toString(), QStringLiteral("Cliente 100000"));
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));

    // Ctrl+Home goes back to the first row, in the same column.
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.bookmark().toInt(), 1);
    EXPECT_EQ(grid.currentIndex().column(), 1);

    // The scroll bar dragged to its end before the count shows the last rows too.
    DataGrid dragged;
    dragged.resize(700, 400);
    dragged.show();
    dragged.setRows(std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Nome FROM Righe"),
                                                QVector<PagedRows::Term>{}, QStringLiteral("id")));
    dragged.verticalScrollBar()->setValue(dragged.verticalScrollBar()->maximum());
    EXPECT_FALSE(dragged.rows()->counted());
    const QModelIndex bottom = dragged.indexAt(QPoint(5, dragged.viewport()->height() - 2));
    EXPECT_EQ(dragged.model()->data(dragged.model()->index(bottom.row(), 1)).toString(), QStringLiteral("Cliente 100000"));
}

TEST_F(DataGridTest, ColumnsShowTheirTexts)
{
    GridColumn id = gridColumn(QStringLiteral("Codice"), QStringLiteral("ID"), -1);
    GridColumn name = gridColumn(QStringLiteral("Nominativo"), QStringLiteral("nome"), 2000);
    GridColumn amount =
        gridColumn(QStringLiteral("Importo"), QStringLiteral("Importo"), 1200, GridColumn::Amount, GridColumn::Right);
    GridColumn date = gridColumn(QStringLiteral("Data"), QStringLiteral("Data"), 1200, GridColumn::Date, GridColumn::Centre);
    GridColumn state = gridColumn(QStringLiteral("Stato"), QStringLiteral("Stato"), 1200);
    state.valueItems = {{QStringLiteral("1"), QStringLiteral("Attivo"), {}},
                        {QStringLiteral("2"), QStringLiteral("Sospeso"), {}},
                        {QStringLiteral("3"), QStringLiteral("Consolidato"), picturePath()}};
    state.translate = true;
    state.showUnlisted = false;
    GridColumn code = state;
    code.caption = QStringLiteral("Codice stato");
    code.translate = false;
    code.showUnlisted = true;
    GridColumn count = gridColumn(QStringLiteral("Quanti"), QStringLiteral("Quanti"), 800, GridColumn::WholeNumber);
    GridColumn tick =
        gridColumn(QString(), QString(), 500, GridColumn::FromData, GridColumn::Centre, GridColumn::CheckBox);
    GridColumn missing = gridColumn(QStringLiteral("Manca"), QStringLiteral("NonEsiste"), 800);
    grid.setColumns({id, name, amount, date, state, code, count, tick, missing});

    QSet<int> ticked{2};
    QList<int> asked;
    QObject::connect(&grid, &DataGrid::UnboundColumnFetch, [&](int bookmark, int col, KvValue &value) {
        EXPECT_EQ(col, 7);
        asked.append(bookmark);
        value = ticked.contains(bookmark);
    });
    grid.setRecordset(query(QStringLiteral("SELECT * FROM Clienti ORDER BY id")));
    grid.show();

    ASSERT_EQ(grid.columnCount(), 9);
    EXPECT_FALSE(grid.column(0).visible());
    EXPECT_EQ(grid.column(1).dataField(), QStringLiteral("nome"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nominativo"));
    EXPECT_EQ(grid.columnWidth(1), Twips::toPixelsX(2000));
    EXPECT_EQ(grid.column(1).width(), 2000);
    EXPECT_EQ(grid.column(0).cellValue(4).toInt(), 4);

    struct Case
    {
        int bookmark;
        int column;
        const char *text;
    };
    const Case cases[] = {
        {1, 2, "1.234,50"}, {2, 2, "0,50"},        {3, 2, ""},        {4, 2, "-10,00"},
        {1, 3, "31/01/2024"}, {2, 3, ""},          {4, 3, "29/02/2000"},
        {1, 4, "Attivo"},   {2, 4, "Sospeso"},     {3, 4, ""},        {5, 4, "Consolidato"},
        {1, 5, "1"},        {3, 5, " 9 "},         {5, 5, ""},
        {1, 6, "13"},       {4, 6, "-3"},
        {1, 8, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grid.column(c.column).cellText(c.bookmark), QString::fromUtf8(c.text)) << c.bookmark << "/" << c.column;
    EXPECT_EQ(grid.column(2).cellValue(1).toDouble(), 1234.5);

    const QAbstractItemModel &model = *grid.model();
    EXPECT_FALSE(model.index(4, 5).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.index(0, 5).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(model.index(1, 7).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.index(0, 7).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.flags(model.index(0, 7)) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable));

    // Unbound values are asked once per row, and again only for RefetchCol.
    grid.grab();
    grid.grab();
    EXPECT_EQ(asked.size(), 5);
    ticked = {1};
    grid.RefetchCol(7);
    EXPECT_EQ(model.index(0, 7).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.index(1, 7).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Hiding a column keeps the positions of the others.
    grid.column(2).setWidth(0);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.column(3).caption(), QStringLiteral("Data"));
    grid.column(2).setWidth(1500);
    EXPECT_TRUE(grid.column(2).visible());
    EXPECT_EQ(grid.column(2).width(), 1500);
    EXPECT_EQ(grid.columnWidth(2), Twips::toPixelsX(1500));
}

TEST_F(DataGridTest, BookmarksWalkAndSelection)
{
    grid.show();
    QSignalSpy moved(&grid, &DataGrid::RowColChange);
    grid.setRecordset(query(QStringLiteral("SELECT id, Nome FROM Righe WHERE id <= 1500 ORDER BY id")));

    // Past the rows read at opening, to the end.
    QList<int> walked;
    for (grid.MoveFirst(); !grid.eof(); grid.MoveNext())
        walked.append(grid.bookmark().toInt());
    EXPECT_EQ(walked.size(), 1500);
    EXPECT_EQ(walked.last(), 1500);
    EXPECT_GE(moved.size(), 1500);
    EXPECT_TRUE(grid.bookmark().isNull());
    EXPECT_EQ(grid.row(), -1);

    grid.setBookmark(1200);
    EXPECT_EQ(grid.row(), 1199);
    EXPECT_EQ(grid.column(1).value().toString(), QStringLiteral("Cliente 1200"));
    EXPECT_EQ(errorOf([&] { grid.setBookmark(1501); }), 5);
    EXPECT_EQ(errorOf([&] { grid.column(1).cellValue(0); }), 5);

    // The operator's selection, which moving from code keeps.
    grid.scrollToTop();
    const auto centre = [&](int row) { return grid.visualRect(grid.model()->index(row, 1)).center(); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2));
    EXPECT_EQ(grid.selBookmarks(), (QList<int>{1, 3}));
    grid.MoveFirst();
    grid.MoveNext();
    EXPECT_EQ(grid.selBookmarks(), (QList<int>{1, 3}));

    // A new recordset numbers its rows anew.
    grid.setRecordset(query(QStringLiteral("SELECT id, Nome FROM Righe WHERE id <= 1500 ORDER BY id DESC")));
    EXPECT_EQ(grid.bookmark().toInt(), 1);
    EXPECT_EQ(grid.column(0).value().toInt(), 1500);
    EXPECT_TRUE(grid.selBookmarks().isEmpty());
}

TEST_F(DataGridTest, FilterRowShowsRowsWhoseTextsBeginWithTheFilters)
{
    GridColumn name = gridColumn(QStringLiteral("Nome"), QStringLiteral("Nome"), 2000);
    GridColumn state = gridColumn(QStringLiteral("Stato"), QStringLiteral("Stato"), 1200);
    state.valueItems = {{QStringLiteral("1"), QStringLiteral("Attivo"), {}},
                        {QStringLiteral("2"), QStringLiteral("Sospeso"), {}},
                        {QStringLiteral("3"), QStringLiteral("Attesa"), {}}};
    state.translate = true;
    grid.setColumns({name, state});
    grid.setRecordset(query(QStringLiteral("SELECT Nome, Stato FROM Clienti ORDER BY id")));
    grid.show();
    grid.setFilterBar(true);
    auto *nameFilter = grid.horizontalHeader()->findChild<QLineEdit *>(QStringLiteral("filter0"));
    ASSERT_NE(nameFilter, nullptr);
    EXPECT_TRUE(nameFilter->isVisible());

    QTest::keyClicks(nameFilter, QStringLiteral("ro"));
    EXPECT_EQ(grid.column(0).filterText(), QStringLiteral("ro"));
    EXPECT_EQ(shownBookmarks(grid), (QList<int>{1, 3, 5}));
    // Bookmarks stay those of the data source.
    grid.setBookmark(3);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(errorOf([&] { grid.setBookmark(2); }), 5);

    struct Case
    {
        const char *name;
        const char *state;
        QList<int> shown;
    };
    const Case cases[] = {
        {"ro", "att", {1, 5}},      // the shown text of a translated column
        {"ROSÀ", "", {5}},          // without regard to case, accents included
        {"  ", "  ", {1, 2, 3, 4, 5}},
        {"", "Sosp", {2}},
        {"ossi", "", {}},           // begins with, not contains
    };
    for (const Case &c : cases) {
        grid.column(0).setFilterText(QString::fromUtf8(c.name));
        grid.column(1).setFilterText(QString::fromUtf8(c.state));
        EXPECT_EQ(shownBookmarks(grid), c.shown) << c.name << "/" << c.state;
    }

    grid.column(0).setFilterText(QStringLiteral("ro"));
    grid.setFilterBar(false);
    EXPECT_FALSE(nameFilter->isVisible());
    EXPECT_TRUE(grid.column(0).filterText().isEmpty());
    EXPECT_EQ(grid.model()->rowCount(), 5);
}

// The filter row of a grid read by page is a condition of its statement: it shows the rows
// the filter row of a grid over a recordset shows, by the text of each column as shown.
TEST_F(DataGridTest, TheFilterRowOfAGridReadByPageShowsWhatTheGridShows)
{
    GridColumn state = gridColumn(QStringLiteral("Stato"), QStringLiteral("Stato"), 1200);
    state.valueItems = {{QStringLiteral("1"), QStringLiteral("Attivo"), {}}, {QStringLiteral("3"), QStringLiteral("Attesa"), {}}};
    state.translate = true;
    const QVector<GridColumn> columns{gridColumn(QStringLiteral("Nome"), QStringLiteral("Nome"), 2000),
                                      gridColumn(QStringLiteral("Importo"), QStringLiteral("Importo"), 1200, GridColumn::Amount),
                                      gridColumn(QStringLiteral("Data"), QStringLiteral("Data"), 1200, GridColumn::Date), state};
    DataGrid paged;
    paged.resize(700, 400);
    for (DataGrid *each : {&grid, &paged}) {
        each->setColumns(columns);
        each->show();
        each->setFilterBar(true);
    }
    grid.setRecordset(query(QStringLiteral("SELECT Nome, Importo, Data, Stato FROM Clienti ORDER BY id")));
    paged.setRows(std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Nome, Importo, Data, Stato FROM Clienti"),
                                              QVector<PagedRows::Term>{}, QStringLiteral("id"), 2));
    auto names = [](DataGrid &shown) {
        while (shown.model()->canFetchMore(QModelIndex()))
            shown.model()->fetchMore(QModelIndex());
        QStringList found;
        for (int row = 0; row < shown.model()->rowCount(); ++row)
            found << shown.column(0).cellText(shown.RowBookmark(row).toInt());
        return found;
    };
    const char *cases[][4] = {
        {"ro", "", "", ""},   {"ROSÀ", "", "", ""}, {"", "1.2", "", ""}, {"", "0,5", "", ""}, {"", "-10", "", ""},
        {"", "", "31/", ""},  {"", "", "", "att"},  {"", "", "", "2"},   {"r", "", "", "Attiv"}, {"", "", "", "x"},
    };
    for (const auto &c : cases) {
        for (DataGrid *each : {&grid, &paged})
            for (int column = 0; column < 4; ++column)
                each->column(column).setFilterText(QString::fromUtf8(c[column]));
        EXPECT_EQ(names(paged), names(grid)) << c[0] << "/" << c[1] << "/" << c[2] << "/" << c[3];
        EXPECT_FALSE(names(grid).isEmpty() && QByteArray(c[3]) != "x") << c[0] << "/" << c[1] << "/" << c[2] << "/" << c[3];
    }
}

TEST_F(DataGridTest, TheHeadersFollowTheirCaptionsAndFontAcrossNewRows)
{
    grid.setColumns({gridColumn(QStringLiteral("Nome"), QStringLiteral("Nome"), 2000)});
    grid.show();
    grid.setRows(std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Nome FROM Righe"), QVector<PagedRows::Term>{},
                                             QStringLiteral("id")));
    QHeaderView &header = *grid.horizontalHeader();
    const int oneLine = header.sizeHint().height();
    grid.setRows(std::make_shared<PagedRows>(connection, QStringLiteral("SELECT id, Nome FROM Righe WHERE id > 10"),
                                             QVector<PagedRows::Term>{}, QStringLiteral("id")));
    EXPECT_EQ(header.sizeHint().height(), oneLine);

    // A caption of two lines, then a larger font, make the headers taller.
    grid.setColumns({gridColumn(QStringLiteral("Nome\ndel cliente"), QStringLiteral("Nome"), 2000)});
    const int twoLines = header.sizeHint().height();
    EXPECT_GT(twoLines, oneLine);
    QFont larger = grid.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    grid.setFont(larger);
    EXPECT_GT(header.sizeHint().height(), twoLines);

    // A click on a row's selector selects the row, and the selectors keep their width.
    const int width = grid.verticalHeader()->width();
    QHeaderView &selectors = *grid.verticalHeader();
    QTest::mouseClick(selectors.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(selectors.width() / 2, selectors.sectionViewportPosition(2) + selectors.sectionSize(2) / 2));
    EXPECT_EQ(grid.selBookmarks(), (QList<int>{3}));
    EXPECT_EQ(selectors.width(), width);
}

TEST_F(DataGridTest, RowStylesAreAskedOncePerRowUntilRefresh)
{
    QHash<int, int> asked;
    QObject::connect(&grid, &DataGrid::FetchRowStyle, [&](int split, int bookmark, RowStyle &style) {
        EXPECT_EQ(split, 0);
        ++asked[bookmark];
        if (bookmark % 2 == 0)
            style.backColor = 0xD9FFDA;
        else
            style.foreColor = 0x80000008;
    });
    grid.setRecordset(query(QStringLiteral("SELECT * FROM Clienti ORDER BY id")));
    grid.show();
    grid.grab();
    EXPECT_TRUE(asked.isEmpty());

    grid.setFetchRowStyle(true);
    grid.grab();
    grid.grab();
    EXPECT_EQ(asked.size(), 5);
    EXPECT_EQ(asked.value(2), 1);
    const QAbstractItemModel &model = *grid.model();
    EXPECT_EQ(model.index(1, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(218, 255, 217));
    EXPECT_FALSE(model.index(1, 3).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              QApplication::palette().color(QPalette::Active, QPalette::Text));

    grid.Refresh();
    grid.grab();
    EXPECT_EQ(asked.value(2), 2);
    grid.setFetchRowStyle(false);
    EXPECT_FALSE(model.index(1, 3).data(Qt::BackgroundRole).isValid());
}

TEST_F(DataGridTest, MouseAndKeysReachTheForm)
{
    grid.setRecordset(query(QStringLiteral("SELECT id, Nome FROM Clienti ORDER BY id")));
    grid.show();
    QSignalSpy down(&grid, &DataGrid::MouseDown);
    QSignalSpy clicks(&grid, &DataGrid::Click);
    QSignalSpy doubles(&grid, &DataGrid::DblClick);
    QSignalSpy actions(&grid, &DataGrid::DefaultAction);

    const QPoint cell = grid.visualRect(grid.model()->index(2, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, cell);
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_EQ(down.at(0).at(1).toInt(), 1);
    // The point comes in twips of the grid; the grid finds its row and column again.
    const double x = down.at(0).at(2).toDouble();
    const double y = down.at(0).at(3).toDouble();
    EXPECT_EQ(grid.RowContaining(y), 2);
    EXPECT_EQ(grid.ColContaining(x), 1);
    EXPECT_EQ(grid.RowBookmark(grid.RowContaining(y)).toInt(), 3);
    EXPECT_EQ(grid.RowContaining(Twips::fromPixelsY(grid.viewport()->y() / 2)), -1);
    EXPECT_EQ(grid.RowContaining(Twips::fromPixelsY(grid.height() - 2)), -1);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_TRUE(actions.isEmpty());

    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(doubles.size(), 1);
    EXPECT_EQ(actions.size(), 1);

    QList<QPair<int, int>> keys;
    QObject::connect(&grid, &DataGrid::KeyDown, [&](int &keyCode, int shift) {
        keys.append({keyCode, shift});
        if (keyCode == 40)
            keyCode = 0;
    });
    grid.setBookmark(1);
    QTest::keyClick(&grid, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.bookmark().toInt(), 1);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(keys, (QList<QPair<int, int>>{{68, 2}, {40, 0}, {13, 0}}));
    EXPECT_EQ(actions.size(), 2);
}

} // namespace
