#pragma once

#include "main/archive/GrigliaRegarch_F.h"
#include "main/controls/HoverControl.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/OleColor.h"
#include "tests/main/services/ServiceFormFixture.h"

#include <QBrush>

// The firm of the service form's tests, with the archive's grids reached from the
// archive menu page through the main window's dispatch.
class ArchiveGrids : public ServiceForm
{
protected:
    template<class Form> Form *openGrid(const QString &gridClass)
    {
        MenuBase menu(&navigator(), QStringLiteral("MenuArchivio.html"));
        EXPECT_TRUE(menu.ExecuteUrl(QStringLiteral("#kv:grid:") + gridClass));
        auto *form = qobject_cast<Form *>(navigator().activeForm());
        EXPECT_NE(form, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
        return form;
    }
    static DataGrid *grid(GrigliaRegarch_F *form) { return qobject_cast<DataGrid *>(form->controlGrid()); }
    // Each row as the grid shows it: the fields' texts and the row's text colour (#rrggbb).
    static QStringList rows(GrigliaRegarch_F *form, const QStringList &fields)
    {
        QStringList found;
        DataGrid *g = grid(form);
        QAbstractItemModel *model = g->model();
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        for (int row = 0; row < model->rowCount(); ++row) {
            const int bookmark = g->RowBookmark(row).toInt();
            QStringList cells;
            for (const QString &field : fields)
                cells << g->column(form->baseGrid()->ColumnIndex(field)).cellText(bookmark);
            const QVariant colour = model->data(model->index(row, 0), Qt::ForegroundRole);
            cells << (colour.isValid() ? colour.value<QBrush>().color().name() : QStringLiteral("none"));
            found << cells.join(QLatin1Char('|'));
        }
        return found;
    }
    // A click on a button of the window's bottom bar.
    static void press(QWidget *form, const char *button)
    {
        auto *control = form->findChild<HoverControl *>(QString::fromLatin1(button));
        ASSERT_NE(control, nullptr) << button;
        emit control->Click();
    }
    // Makes the row with that archive id the current one.
    static void select(GrigliaRegarch_F *form, int idPrestazione)
    {
        DataGrid *g = grid(form);
        const int column = form->baseGrid()->ColumnIndex(QStringLiteral("IDPrestazione"));
        for (int row = 0; row < g->model()->rowCount(); ++row) {
            const int bookmark = g->RowBookmark(row).toInt();
            if (g->column(column).cellValue(bookmark).toInt() == idPrestazione) {
                g->setBookmark(bookmark);
                return;
            }
        }
        ADD_FAILURE() << "no row " << idPrestazione;
    }
};
