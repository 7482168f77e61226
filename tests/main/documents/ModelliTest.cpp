/*
 * Tests the list of letter templates and the two actions on one of them, restoring and editing.
 * SetUp registers a form and a grid under one class name, and the tests then work on the grid that
 * the navigator makes active. Results are read from the files in the test folder and from the
 * messages shown. The operator's reply is queued on desk before the call that asks for it.
 */
#include "main/documents/ModificaModelli_C.h"
#include "main/documents/frmModelliGrid.h"
#include "main/startup/MDIMain.h"
#include "platform/controls/DataGrid.h"
#include "platform/os/Windows1252.h"
#include "tests/main/documents/LetterFirm.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/TestFiles.h"

#include <QFile>

class Modelli : public LetterFirm
{
protected:
    void SetUp() override
    {
        LetterFirm::SetUp();
        // Form and grid have the same key, in upper case although open asks for the class in lower
        // case. The active form is then the grid, which is what open casts to.
        nav.host.classes[QStringLiteral("MODIFICAMODELLI_C")] = [] { return new ModificaModelli_C; };
        nav.host.grids[QStringLiteral("MODIFICAMODELLI_C")] = [] { return new frmModelliGrid; };
    }
    frmModelliGrid *open()
    {
        nav.navigator.openClass(QStringLiteral("modificamodelli_c"));
        return qobject_cast<frmModelliGrid *>(nav.navigator.activeForm());
    }
    QString model(const QString &name) const { return folder.file(QStringLiteral("ModelliRTF/") + name); }
    // Collects the column in the order in which the grid yields its rows, so the tests can check
    // the sorting too. The callback returns true to go on to the next row.
    QStringList rows(frmModelliGrid *grid) const
    {
        QStringList names;
        grid->baseGrid()->forEachRow({QStringLiteral("modello")}, [&](const QVector<KvValue> &row) {
            names << row.at(0).toString();
            return true;
        });
        return names;
    }
    NavigatorDesk nav;
};

// The folder as it is: every file, ".rtf" dropped only in lower case, in file order.
TEST_F(Modelli, ListsTheFolder)
{
    writeFile(model(QStringLiteral("10 - Nota.RTF")), "x");
    writeFile(model(QStringLiteral("11 - leggimi.txt")), "x");
    frmModelliGrid *grid = open();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LblHeaders->text(), QStringLiteral("Modifica modelli di base"));
    const QStringList names = rows(grid);
    // Nine templates are there from the start and two files were just written, which makes eleven;
    // mid(9) leaves the last two.
    ASSERT_EQ(names.size(), 11);
    EXPECT_EQ(names.first(), QStringLiteral("01 - Lettera di nomina degli incaricati"));
    EXPECT_EQ(names.mid(9), (QStringList{QStringLiteral("10 - Nota.RTF"), QStringLiteral("11 - leggimi.txt")}));
    nav.navigator.closeForm(grid);

    // A missing folder: the message with its path and an empty list.
    folder.set(QStringLiteral("PathModelli"), folder.file(QStringLiteral("manca")));
    // The earlier grid was closed before the path was changed, so this opening looks for the new
    // folder.
    grid = open();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(rows(grid).isEmpty());
    EXPECT_TRUE(shownTexts().join(QLatin1Char('|')).contains(QStringLiteral("Cartella modelli '") + folder.file(QStringLiteral("manca"))
                                                               + QStringLiteral("' Inesistente  !")))
        << qPrintable(shownTexts().join(QLatin1Char('|')));
}

// Restoring copies the pristine file back; editing starts the word processor on the template.
TEST_F(Modelli, RestoreAndEdit)
{
    const QString first = model(QStringLiteral("01 - Lettera di nomina degli incaricati.rtf"));
    // Changed first, so that being equal to the pristine file later can only come from a restore.
    writeFile(first, "cambiato");
    frmModelliGrid *grid = open();
    ASSERT_NE(grid, nullptr);
    desk->answer(int(Interaction::No));
    // No row is chosen by the test: both actions work on the row where the grid stands after
    // opening, the first template.
    grid->BtnElimina_Click();
    EXPECT_EQ(readFile(first), QByteArray("cambiato"));
    desk->answer(int(Interaction::Yes));
    grid->BtnElimina_Click();
    EXPECT_EQ(readFile(first), readFile(folder.file(QStringLiteral("ModelliRTF/Originali/01 - Lettera di nomina degli incaricati.rtf"))));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Ripristino effettuato con successo!"));

    // A stand-in editor in the common folder writes down what it was given.
    TempFolder common;
    const QString calls = common.file(QStringLiteral("chiamate.txt"));
    // The script writes its first argument and a line break to chiamate.txt, which shows the path
    // the editor was started with.
    writeFile(common.file(QStringLiteral("qxwordproc")), "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" + calls.toUtf8() + "\"\n", true);
    folder.set(QStringLiteral("PathOrvaldaCommon"), common.path());
    desk->answer(int(Interaction::Yes));
    grid->Modifica();
    // The editor runs as a process of its own, so its line may not be there yet when Modifica
    // returns; the test waits for it.
    EXPECT_EQ(waitForLine(calls), first.toUtf8() + "\n");
}
