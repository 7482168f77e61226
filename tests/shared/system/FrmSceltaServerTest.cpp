#include "shared/system/FrmSceltaServer.h"
#include "tests/shared/system/SystemFixtures.h"
#include "tests/support/ScriptedInteraction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ServerChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desk = ScriptedInteraction::install();
        dialog.P_NomeApplicazione = QStringLiteral("Kestrova.kfs");
    }
    void TearDown() override { QFile::remove(dialog.logFile()); }

    template <typename T>
    T *control(const char *name) { return dialog.findChild<T *>(QString::fromLatin1(name)); }
    void click(const char *name) { control<QPushButton>(name)->click(); }
    QTreeWidget *list() { return control<QTreeWidget>("ListView1"); }

    std::shared_ptr<ScriptedInteraction> desk;
    FrmSceltaServer dialog;
};

TEST_F(ServerChoice, TheAutomaticSearchFindsTheServerFolder)
{
    TestNetwork network({QStringLiteral("//UFFICIO/condivisa ufficio"), QStringLiteral("//SERVER/dati server/dati")});
    writeFile(network.path(QStringLiteral("server/dati")) + QStringLiteral("/studio.ini"), "[001]\r\n");

    click("BtnOk");
    EXPECT_EQ(desk->messages().last(), QStringLiteral("Eseguire la ricerca automatica prima di proseguire."));
    EXPECT_EQ(desk->shown().last().flags, 48);

    click("BtnSfogliaA");
    EXPECT_EQ(control<QLabel>("LblAuto")->text(), QStringLiteral("Ricerca completata. Trovati 1 server."));
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    QTreeWidgetItem *office = list()->topLevelItem(0);
    QTreeWidgetItem *server = list()->topLevelItem(1);
    EXPECT_EQ(office->text(0), QStringLiteral("UFFICIO"));
    EXPECT_EQ(office->text(1), QStringLiteral("Server non trovato."));
    EXPECT_EQ(office->foreground(1).color(), QColor(200, 0, 0));
    EXPECT_EQ(server->text(1), QStringLiteral("Server TROVATO!"));
    EXPECT_EQ(server->foreground(0).color(), QColor(0, 128, 0));
    EXPECT_EQ(list()->currentItem(), server);
    EXPECT_EQ(desk->mousePointer(), 0);
    EXPECT_TRUE(readFile(dialog.logFile()).contains("studio.ini"));

    emit list()->itemClicked(office, 0);
    click("BtnOk");
    EXPECT_EQ(desk->messages().last(), QStringLiteral("Il server selezionato non contiene una installazione di Kestrova.kfs."));
    EXPECT_FALSE(dialog.result() == QDialog::Accepted);

    emit list()->itemClicked(server, 0);
    click("BtnOk");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.P_Annulla);
    EXPECT_EQ(dialog.P_PercorsoServerSelezionato, network.path(QStringLiteral("server/dati")) + QLatin1Char('/'));

    // A second search starts from an empty list and goes on with the same log.
    const QByteArray firstLog = readFile(dialog.logFile());
    click("BtnSfogliaA");
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_TRUE(readFile(dialog.logFile()).startsWith(firstLog));
    EXPECT_GT(readFile(dialog.logFile()).size(), firstLog.size());
}

TEST_F(ServerChoice, NothingFoundAndAFailedScan)
{
    TestNetwork network;
    click("BtnSfogliaA");
    EXPECT_EQ(control<QLabel>("LblAuto")->text(), QStringLiteral("Ricerca completata. Trovati 0 server."));
    click("BtnOk");
    EXPECT_EQ(desk->messages().last(), QStringLiteral("Nessun server di Kestrova.kfs è stato trovato.\r\nProvare con la selezione manuale."));

    network.breakTable();
    click("BtnSfogliaA");
    EXPECT_EQ(control<QLabel>("LblAuto")->text(), QStringLiteral("Errore durante la scansione della rete."));
    ASSERT_EQ(desk->shown().last().kind, QStringLiteral("errors"));
    const ErrorEntry &error = desk->shown().last().entries.first();
    EXPECT_EQ(error.source, QCoreApplication::applicationName() + QStringLiteral(".FrmSceltaServer.BtnSfogliaA_Click"));
    EXPECT_EQ(error.description,
              QStringLiteral("Attenzione! Non è stato possibile trovare il server di Kestrova.kfs nella rete locale! "
                             "E' possibile visualizzare il file di log cliccando <a href=\"%1\" target=\"_blank\">qui</a>.")
                  .arg(dialog.logFile()));
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(desk->mousePointer(), 0);
}

TEST_F(ServerChoice, TheManualChoiceTakesOnlyAFolderWithTheFirmList)
{
    TempFolder folder;
    const QString server = QDir(folder.path()).canonicalPath() + QStringLiteral("/server");
    writeFile(server + QStringLiteral("/studio.ini"), "[001]\r\n");

    desk->answer(QString());
    click("BtnSfogliaM");   // cancelled
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Selezionare il percorso server di Kestrova.kfs:"));
    click("BtnOk");
    EXPECT_EQ(desk->messages().last(), QStringLiteral("Selezionare il server di Kestrova.kfs per procedere."));

    desk->answer(server);   // the scripted dialog checks that OK would be allowed there
    click("BtnSfogliaM");
    EXPECT_EQ(control<QLineEdit>("TxtServerPath")->text(), server + QLatin1Char('/'));
    click("BtnAnnulla");
    EXPECT_TRUE(dialog.P_Annulla);
    click("BtnOk");
    EXPECT_FALSE(dialog.P_Annulla);
    EXPECT_EQ(dialog.P_PercorsoServerSelezionato, server + QLatin1Char('/'));
}

} // namespace
