#include "platform/os/Windows1252.h"
#include "shared/system/FrmSceltaServer.h"
#include "shared/system/INIWrapper.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenShown.h"
#include "tools/kvsettings/SettaggioPercorsi.h"

#include <QCheckBox>
#include <QProcess>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A workstation's program folder, a dictionary and a server folder with its firm list.
class Workstation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = ScriptedInteraction::install();
        writeFile(folder.file(QStringLiteral("dati/dictionary.mdb")), "SQLite");
        writeFile(folder.file(QStringLiteral("server dello studio/STUDIO.INI")), "[Studi]\r\n");
        QDir().mkpath(folder.file(QStringLiteral("Bin")));
        QDir().mkpath(folder.file(QStringLiteral("report")));
        QDir().mkpath(folder.file(QStringLiteral("layout")));
    }
    QString bin() const { return folder.file(QStringLiteral("Bin")); }
    QString settings() const { return folder.file(QStringLiteral("Bin/Kestrova.ini")); }
    // Valid entries in every box.
    void fill(SettaggioPercorsi &window) const
    {
        window.TxtPath(1)->setText(QStringLiteral("  ") + folder.file(QStringLiteral("dati/dictionary.mdb")) + QStringLiteral(" "));
        window.TxtPath(2)->setText(folder.file(QStringLiteral("report")));
        window.TxtPath(3)->setText(folder.file(QStringLiteral("layout/")));
        window.TxtPath(4)->setText(folder.file(QStringLiteral("server dello studio")));
        window.TxtPath(5)->setText(QStringLiteral("   "));
    }

    TempFolder folder;
    std::shared_ptr<ScriptedInteraction> ui;
};

TEST_F(Workstation, WithoutASettingsFileOkWritesTheSixKeys)
{
    SettaggioPercorsi window(bin());
    EXPECT_EQ(window.windowTitle().left(49), QStringLiteral("Kestrova.kfs - Configurazione postazione di lavor"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(window.TxtPath(i)->text().isEmpty());
    EXPECT_TRUE(window.autoComplete()->isChecked());
    fill(window);
    window.autoComplete()->setChecked(false);
    window.CMD_OK_Click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(Windows1252::decode(readFile(settings())),
              QStringLiteral("[Path]\r\nFullPathDictionary=%1\r\nPathReports=%2/\r\nPathLayouts=%3/\r\nPathDatabase=%4/\r\nPathOmnigest=\r\n"
                             "[Options]\r\nAutoComplete=0\r\n")
                  .arg(folder.file(QStringLiteral("dati/dictionary.mdb")), folder.file(QStringLiteral("report")),
                       folder.file(QStringLiteral("layout")), folder.file(QStringLiteral("server dello studio"))));
}

TEST_F(Workstation, ReadsTheSettingsFileWhateverItsLetterCase)
{
    writeFile(folder.file(QStringLiteral("Bin/KESTROVA.INI")),
              "[Installation]\r\nClient=1\r\n[Path]\r\nFullPathDictionary=d\r\nPathReports=r/\r\nPathDatabase=s/\r\nPathOmnigest=o/\r\n");
    SettaggioPercorsi window(bin());
    EXPECT_EQ(window.fileSettaggi(), folder.file(QStringLiteral("Bin/KESTROVA.INI")));
    const char *expected[] = {"d", "r/", "", "s/", "o/"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(window.TxtPath(i)->text(), QString::fromLatin1(expected[i - 1]));
    EXPECT_FALSE(window.autoComplete()->isChecked());
    window.CMD_Annulla_Click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Bin/KESTROVA.INI"))).count("\r\n"), 7);
}

// The first check that fails: its message and icon; nothing written, and what the earlier
// checks completed stays in the boxes.
TEST_F(Workstation, RefusesEntriesWithTheirMessages)
{
    struct Case
    {
        int box;
        QString text;
        QString message;
        int icon;
    } cases[] = {
        {1, QStringLiteral(" "), QStringLiteral("Specificare il percorso del dizionario."), Interaction::Exclamation},
        {1, folder.file(QStringLiteral("dati")), QStringLiteral("Attenzione! Il file dictionary.mdb non risulta presente nel percorso indicato."),
         Interaction::Critical},
        {2, QString(), QStringLiteral("Specificare il percorso dei report."), Interaction::Critical},
        {3, QStringLiteral("  "), QStringLiteral("Specificare il percorso dei layout."), Interaction::Critical},
        {4, QString(), QStringLiteral("Specificare il percorso dei database sul server."), Interaction::Exclamation},
        {4, folder.file(QStringLiteral("dati")), QStringLiteral("Attenzione! Il percorso dei database sul server non è corretto."),
         Interaction::Critical},
    };
    for (const Case &c : cases) {
        ui = ScriptedInteraction::install();
        SettaggioPercorsi window(bin());
        fill(window);
        window.TxtPath(c.box)->setText(c.text);
        window.CMD_OK_Click();
        ASSERT_EQ(ui->shown().size(), 1) << qPrintable(c.message);
        EXPECT_EQ(ui->shown().first().text, c.message);
        EXPECT_EQ(ui->shown().first().flags, c.icon) << qPrintable(c.message);
        EXPECT_EQ(ui->shown().first().title, QStringLiteral("Kestrova.kfs"));
        EXPECT_EQ(window.result(), 0) << qPrintable(c.message);
        EXPECT_FALSE(QFile::exists(settings())) << qPrintable(c.message);
        if (c.box > 2) {
            EXPECT_EQ(window.TxtPath(2)->text(), folder.file(QStringLiteral("report/")));
        }
    }
}

// A path the file cannot hold, or that is no folder, is refused before anything is written;
// a file that cannot be written keeps the window open. The settings file stays byte for
// byte as it was.
TEST_F(Workstation, PathsTheFileCannotKeepLeaveItAsItWas)
{
    const QByteArray before = "[Path]\r\nFullPathDictionary=d\r\nPathReports=r/\r\n; una nota\r\nPathDatabase=s/\r\n"
                              "PathOmnigest=o/\r\n[Options]\r\nAutoComplete=1\r\n";
    writeFile(settings(), before);
    QDir().mkpath(folder.file(QStringLiteral("Żółć")));
    writeFile(folder.file(QStringLiteral("Żółć/studio.ini")), "");
    struct Case
    {
        int box;
        QString text;
        QString message;
    } cases[] = {
        {4, folder.file(QStringLiteral("Żółć")),
         QStringLiteral("Il percorso dei database sul server contiene caratteri che il file Kestrova.ini non può conservare")},
        {4, folder.file(QStringLiteral("server dello studio")) + QStringLiteral("\r\nPathDatabase=/altrove/"),
         QStringLiteral("Il percorso dei database sul server contiene un a capo o un carattere di controllo: indicarlo su una sola riga.")},
        {2, folder.file(QStringLiteral("non c'è")), QStringLiteral("Attenzione! La cartella indicata come percorso dei report non esiste: ")},
        {5, folder.file(QStringLiteral("omnigest")), QStringLiteral("Attenzione! La cartella indicata come percorso di omnigest non esiste: ")},
    };
    for (const Case &c : cases) {
        ui = ScriptedInteraction::install();
        SettaggioPercorsi window(bin());
        fill(window);
        window.TxtPath(c.box)->setText(c.text);
        window.CMD_OK_Click();
        ASSERT_EQ(ui->shown().size(), 1) << qPrintable(c.message);
        EXPECT_TRUE(ui->shown().first().text.startsWith(c.message)) << qPrintable(ui->shown().first().text);
        EXPECT_EQ(window.result(), 0) << qPrintable(c.message);
        EXPECT_EQ(readFile(settings()), before) << qPrintable(c.message);
    }

    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), bin()}) != 0)
        GTEST_SKIP() << "chattr cannot make a folder immutable here";
    ui = ScriptedInteraction::install();
    SettaggioPercorsi window(bin());
    fill(window);
    window.CMD_OK_Click();
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), bin()});
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text,
              QStringLiteral("Impossibile scrivere il file delle impostazioni %1: le impostazioni non sono state salvate e il file è "
                             "rimasto com'era.").arg(settings()));
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(window.TxtPath(2)->text(), folder.file(QStringLiteral("report/")));
    EXPECT_EQ(readFile(settings()), before);
}

// The folder dialog opens where the box points.
TEST_F(Workstation, TheFolderDialogOpensAtTheBoxsFolder)
{
    SettaggioPercorsi window(bin());
    fill(window);
    ui->answer(QString());
    window.Lbl_Directory_Click(2);
    EXPECT_EQ(ui->shown().last().start, folder.file(QStringLiteral("report")));
    ui->answer(QString());
    window.Lbl_Directory_Click(1);
    EXPECT_EQ(ui->shown().last().start, folder.file(QStringLiteral("dati")));
    // A folder not made yet: its nearest parent that is there.
    window.TxtPath(3)->setText(folder.file(QStringLiteral("layout/nuovi/2025/")));
    ui->answer(QString());
    window.Lbl_Directory_Click(3);
    EXPECT_EQ(ui->shown().last().start, folder.file(QStringLiteral("layout")));
}

TEST_F(Workstation, CancelledDialogsChangeNothing)
{
    SettaggioPercorsi window(bin());
    fill(window);
    ui->answer(QString());
    window.Lbl_Directory_Click(2);
    EXPECT_EQ(window.TxtPath(2)->text(), folder.file(QStringLiteral("report")));
    EXPECT_EQ(ui->shown().last().text, QStringLiteral("Selezionare il Percorso dei report:"));

    WhenShown<FrmSceltaServer> cancel([](FrmSceltaServer &dialog) { dialog.BtnAnnulla_Click(); });
    window.Lbl_Directory_Click(4);
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(window.TxtPath(4)->text(), folder.file(QStringLiteral("server dello studio")));

    // A folder chosen: the dictionary's row names the file in it.
    ui->answer(folder.file(QStringLiteral("dati")));
    window.Lbl_Directory_Click(1);
    EXPECT_EQ(window.TxtPath(1)->text(), folder.file(QStringLiteral("dati/dictionary.mdb")));
    ui->answer(QString());
    window.Lbl_Directory_Click(5);
    EXPECT_EQ(ui->shown().last().text, QStringLiteral("Selezionare il Percorso di Omnigest: (es. /home/studio/kestrova/dati/)"));
}

// The set-up of a single workstation writes the settings file and creates every folder it
// names; O&K with nothing changed keeps them, also a folder that went missing since, while a
// folder the operator typed must exist.
TEST_F(Workstation, KeepsTheSetUpsOwnSettings)
{
    const QString base = folder.file(QStringLiteral("installazione/build"));
    QDir().mkpath(base + QStringLiteral("/bin"));
    writeFile(base + QStringLiteral("/bin/dictionary.mdb"), "SQLite");
    QProcess setUp;
    setUp.setWorkingDirectory(folder.file(QStringLiteral("installazione")));
    setUp.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("eval \"$(sed -n '/^ini_value() {/,/^}/p;/^ini_set() {/,/^}/p;"
                                                      "/^workstation() {/,/^}/p' \"$0\")\" && workstation"),
                 QString::fromUtf8(KV_SETUP_SCRIPT)});
    ASSERT_TRUE(setUp.waitForFinished(30000));
    ASSERT_EQ(setUp.exitCode(), 0) << setUp.readAllStandardError().toStdString();
    const QString ini = base + QStringLiteral("/bin/Kestrova.ini");
    const auto value = [&](const char *section, const char *key) {
        INIWrapper file;
        file.setFilename(ini);
        return file.ReadValue(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const char *keys[] = {"FullPathDictionary", "PathReports", "PathLayouts", "PathDatabase", "PathOmnigest"};
    QStringList written;
    for (const char *key : keys)
        written << value("Path", key);
    for (int i : {1, 2, 3})
        EXPECT_TRUE(QFileInfo(written.at(i)).isDir()) << keys[i] << " names a folder the set-up did not create: " << qPrintable(written.at(i));

    QDir(written.at(1)).removeRecursively();
    SettaggioPercorsi window(base + QStringLiteral("/bin"));
    window.CMD_OK_Click();
    EXPECT_TRUE(ui->shown().isEmpty()) << qPrintable(ui->shown().value(0).text);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(value("Path", keys[i]), written.at(i)) << keys[i];
    EXPECT_EQ(value("Installation", "Server"), QStringLiteral("1"));

    SettaggioPercorsi changed(base + QStringLiteral("/bin"));
    changed.TxtPath(3)->setText(base + QStringLiteral("/altri layout"));
    changed.CMD_OK_Click();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text,
              QStringLiteral("Attenzione! La cartella indicata come percorso dei layout non esiste: %1/altri layout/").arg(base));
    EXPECT_EQ(changed.result(), 0);
    EXPECT_EQ(value("Path", "PathLayouts"), written.at(2));
}

TEST(SettingsList, SplitsOnCommas)
{
    struct Case
    {
        const char *text;
        std::optional<QStringList> items;
    } cases[] = {
        {"", std::nullopt},
        {",", std::nullopt},
        {"a", QStringList{"a"}},
        {"a,", QStringList{"a"}},
        {"a,,b", QStringList{"a", "", "b"}},
        {",a", QStringList{"", "a"}},
        {" a , b", QStringList{" a ", " b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettaggioPercorsi::ElencoInCollezione(QString::fromLatin1(c.text)), c.items) << c.text;
}

} // namespace
