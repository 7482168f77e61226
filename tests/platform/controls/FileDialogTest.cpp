#include "platform/controls/QtInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WhenShown.h"
#include "tests/support/WindowCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

struct Seen
{
    QString folder, proposed, kind, date;
    QStringList problems;
    QSize size;
    bool sizeFitsColumns = false;
};

// What the operator sees in the dialog once its list has been read.
Seen look(QFileDialog &dialog)
{
    Seen seen;
    seen.folder = dialog.directory().absolutePath();
    seen.size = dialog.size();
    seen.proposed = dialog.selectedFiles().value(0);
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    QAbstractItemModel *list = view ? view->model() : nullptr;
    if (!list)
        return seen;
    for (int wait = 0; wait < 200 && list->rowCount(view->rootIndex()) < 2; ++wait)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < list->rowCount(root); ++row)
        (list->index(row, 0, root).data().toString() == QLatin1String("Archivio") ? seen.kind : seen.date) =
            list->index(row, list->index(row, 0, root).data().toString() == QLatin1String("Archivio") ? 2 : 3, root).data().toString();
    int columns = 0;
    for (int column = 1; column < view->header()->count(); ++column)
        columns += view->header()->sectionSizeHint(column);
    seen.sizeFitsColumns = view->viewport()->width() >= columns + view->header()->sectionSizeHint(0);
    seen.problems = WindowCheck::problems(&dialog);
    WindowCheck::fill(&dialog);
    for (const QString &problem : WindowCheck::problems(&dialog))
        seen.problems << QStringLiteral("filled: ") + problem;
    return seen;
}

// The file dialogs open where the box points (the nearest folder that exists), propose the
// file's name, and show the list in Italian, wide enough for its columns.
TEST(FileDialog, OpensWhereTheBoxPointsInItalianAndAsLargeAsItsColumns)
{
    TempFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("Archivio"));
    QFile file(folder.file(QStringLiteral("Registro.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
    const QDateTime modified = QFileInfo(file).lastModified();

    QtInteraction ui;
    Seen seen;
    WhenShown<QFileDialog> answer([&](QFileDialog &dialog) {
        seen = look(dialog);
        dialog.reject();
    });
    EXPECT_EQ(ui.chooseSaveFile(QStringLiteral("Salva come PDF"), QDir::toNativeSeparators(folder.file(QStringLiteral("Nuovo.pdf"))),
                                QStringLiteral("Documenti PDF (*.pdf)")),
              QString());
    EXPECT_EQ(seen.folder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(QFileInfo(seen.proposed).fileName(), QStringLiteral("Nuovo.pdf"));
    EXPECT_EQ(seen.kind, QStringLiteral("Cartella"));
    EXPECT_EQ(seen.date, QLocale().toString(modified, QStringLiteral("dd/MM/yyyy HH:mm")));
    EXPECT_GT(seen.size.width(), 613);
    EXPECT_TRUE(seen.sizeFitsColumns) << "the columns are cut";
    EXPECT_EQ(seen.problems, QStringList()) << qPrintable(seen.problems.join(u'|'));

    // A folder that is not there any more: its nearest existing parent.
    seen = {};
    EXPECT_EQ(ui.chooseOpenFile(QString(), folder.file(QStringLiteral("Manca/Ancora/file.pdf")), QString()), QString());
    EXPECT_EQ(seen.folder, QDir(folder.path()).absolutePath());
    seen = {};
    EXPECT_EQ(ui.chooseFolder(QString(), folder.file(QStringLiteral("Archivio"))), QString());
    EXPECT_EQ(seen.folder, QDir(folder.file(QStringLiteral("Archivio"))).absolutePath());
}

} // namespace
