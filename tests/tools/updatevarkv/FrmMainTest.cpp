#include "tools/updatevarkv/Aggiornamenti.h"
#include "tools/updatevarkv/Databases.h"
#include "tools/updatevarkv/FrmMain.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowCheck.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace UpdateVarKV;

namespace {

Database firm(const char *key, const char *main, const char *archive)
{
    Database firm;
    firm.Key = QStringLiteral("K") + QString::fromLatin1(key);
    firm.Name = QStringLiteral("Studio ") + QString::fromLatin1(key);
    firm.GEN_Version = QString::fromLatin1(main);
    firm.Regarch_Version = QString::fromLatin1(archive);
    return firm;
}

// Firms up to date, behind, newer and without version rows over versions 01.00.00-01.02.00.
class ChoiceWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desk = ScriptedInteraction::install();
        for (const char *version : {"01.00.00", "01.01.00", "01.02.00"})
            QDir().mkpath(root.file(QString::fromLatin1(version)));
        ASSERT_TRUE(catalogue.Init(root.path(), QStringLiteral("01.02.00")));
        firms.Add(firm("Aggiornato", "01.02.00", "01.02.00"));
        firms.Add(firm("Indietro", "01.02.00", "01.01.00"));
        firms.Add(firm("Nuovo", "01.03.00", "01.03.00"));
        firms.Add(firm("Senza", "[NESSUNA]", "[NESSUNA]"));
        firms.Add(firm("Misto", "01.03.00", "01.00.00"));
        window.DBs = &firms;
        window.Aggs = &catalogue;
        ASSERT_TRUE(window.Init()) << qPrintable(window.LastErrorMessage);
    }
    QTreeWidgetItem *row(int i) const { return window.lvDatabase->topLevelItem(i); }
    QStringList checked() const
    {
        QStringList names;
        for (int i = 0; i < window.lvDatabase->topLevelItemCount(); ++i)
            if (row(i)->checkState(0) == Qt::Checked)
                names << row(i)->text(0);
        return names;
    }
    void rightClick(int i)
    {
        emit window.lvDatabase->customContextMenuRequested(window.lvDatabase->visualItemRect(row(i)).center());
    }

    std::shared_ptr<ScriptedInteraction> desk;
    TempFolder root;
    Aggiornamenti catalogue;
    Databases firms;
    FrmMain window;
};

TEST_F(ChoiceWindow, ShowsEachFirmsVersionsColoursAndTicks)
{
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    const struct
    {
        const char *name;
        QString current;
        QString toApply;
        QColor colours[3];
        bool ticked;
    } rows[] = {
        {"Studio Aggiornato", QStringLiteral("01.02.00 (GEN) / 01.02.00 (Regarch)"), QStringLiteral("(database già aggiornato)"),
         {black, black, black}, false},
        {"Studio Indietro", QStringLiteral("01.02.00 (GEN) / 01.01.00 (Regarch)"), QStringLiteral("01.00.00, 01.01.00, 01.02.00"),
         {black, black, red}, true},
        {"Studio Nuovo", QStringLiteral("01.03.00 (GEN) / 01.03.00 (Regarch)"),
         QStringLiteral("(impossibile aggiornare a versioni precedenti)"), {grey, grey, grey}, false},
        {"Studio Senza", QStringLiteral("01.00.00 (GEN) / 01.00.00 (Regarch)"), QStringLiteral("01.01.00, 01.02.00"),
         {black, black, red}, true},
        {"Studio Misto", QStringLiteral("01.03.00 (GEN) / 01.00.00 (Regarch)"), QStringLiteral("01.00.00, 01.01.00, 01.02.00"),
         {black, grey, red}, true},
    };
    ASSERT_EQ(window.lvDatabase->topLevelItemCount(), 5);
    EXPECT_EQ(window.lvDatabase->headerItem()->text(0), QStringLiteral("Database"));
    EXPECT_EQ(window.lvDatabase->headerItem()->text(1), QStringLiteral("Versione corrente"));
    EXPECT_EQ(window.lvDatabase->headerItem()->text(2), QStringLiteral("Versioni da applicare"));
    for (int i = 0; i < 5; ++i) {
        const auto &r = rows[i];
        EXPECT_EQ(row(i)->text(0), QString::fromLatin1(r.name));
        EXPECT_EQ(row(i)->text(1), r.current) << r.name;
        EXPECT_EQ(row(i)->text(2), r.toApply) << r.name;
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(row(i)->foreground(column).color(), r.colours[column]) << r.name << " column " << column;
        EXPECT_EQ(row(i)->checkState(0) == Qt::Checked, r.ticked) << r.name;
    }
    // The target is always the newest version.
    EXPECT_EQ(window.cboVersioni->currentText(), QStringLiteral("01.02.00"));
    EXPECT_EQ(window.cboVersioni->count(), 3);
    EXPECT_FALSE(window.cboVersioni->isEnabled());
    EXPECT_EQ(window.windowTitle().left(13), QStringLiteral("UpdateVarGUI "));

    window.show();
    QApplication::processEvents();
    EXPECT_EQ(WindowCheck::problems(&window), QStringList());
}

TEST_F(ChoiceWindow, TicksAndTheMenuKeepAwayFromNewerFirms)
{
    row(2)->setCheckState(0, Qt::Checked);   // Nuovo: taken away again
    EXPECT_EQ(row(2)->checkState(0), Qt::Unchecked);
    rightClick(2);
    EXPECT_TRUE(desk->shown().isEmpty());   // no menu for it

    desk->answer(QStringLiteral("Deseleziona tutto"));
    rightClick(1);
    ASSERT_EQ(desk->shown().size(), 1);
    EXPECT_EQ(desk->shown().first().text,
              QStringLiteral("Aggiorna dalla versione\nSeleziona tutto\nDeseleziona tutto"));
    EXPECT_FALSE(window.mnuAggiornaDa->menuAction()->isEnabled());
    EXPECT_EQ(window.lvDatabase->currentItem(), row(1));
    EXPECT_TRUE(checked().isEmpty());

    desk->answer(QStringLiteral("Seleziona tutto"));
    rightClick(0);
    EXPECT_EQ(checked(), (QStringList{QStringLiteral("Studio Aggiornato"), QStringLiteral("Studio Indietro"), QStringLiteral("Studio Senza"),
                                      QStringLiteral("Studio Misto")}));
}

TEST_F(ChoiceWindow, UpdateTakesTheTicksOfTheFirmsWithSomethingToDo)
{
    row(3)->setCheckState(0, Qt::Unchecked);   // Senza left out
    row(0)->setCheckState(0, Qt::Checked);     // Aggiornato: nothing to do anyway
    EXPECT_TRUE(window.P_Annulla);
    window.NoShow();
    EXPECT_FALSE(window.P_Annulla);
    const struct
    {
        const char *key;
        bool main;
        bool archive;
    } expected[] = {{"KAggiornato", false, false}, {"KIndietro", false, true}, {"KNuovo", false, false},
                    {"KSenza", false, false}, {"KMisto", false, true}};
    for (const auto &e : expected) {
        const Database *firm = firms.Item(QString::fromLatin1(e.key));
        EXPECT_EQ(firm->GEN_ToUpdate, e.main) << e.key;
        EXPECT_EQ(firm->Regarch_ToUpdate, e.archive) << e.key;
    }
    const Database *behind = firms.Item(QStringLiteral("KIndietro"));
    EXPECT_TRUE(behind->GEN_UpdateFromVersion.isEmpty());
    EXPECT_EQ(behind->Regarch_UpdateFromVersion, QStringLiteral("01.02.00"));
    EXPECT_EQ(behind->Regarch_UpdateToVersion, QStringLiteral("01.02.00"));
    EXPECT_TRUE(firms.Item(QStringLiteral("KNuovo"))->GEN_UpdateNotAvailable);

    // Cancelling leaves P_Annulla set.
    FrmMain other;
    other.DBs = &firms;
    other.Aggs = &catalogue;
    ASSERT_TRUE(other.Init());
    other.show();
    other.cmdAnnulla->click();
    EXPECT_TRUE(other.P_Annulla);
    EXPECT_FALSE(other.isVisible());
}

} // namespace
