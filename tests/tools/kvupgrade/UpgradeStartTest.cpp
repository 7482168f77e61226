#include "tests/tools/kvupgrade/UpgradeFixtures.h"
#include "tools/kvupgrade/Config.h"
#include "tools/kvupgrade/frmAvviso.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using KVUpgrade::Dichiarazioni;

// Every refusal of the start-up: the message the operator reads, titled with the edition's
// caption, and the program ended.
TEST(UpgradeStart, RefusesWithItsMessage)
{
    const QString current = QDir::currentPath();
    struct Case
    {
        const char *name;
        std::function<void(FakeInstallation &)> prepare;
        QString message;
        QString title;
    } cases[] = {
        {"no installation in the registry",
         [](FakeInstallation &) { Registry().DeleteRegValue(Registry::HKEY_LOCAL_MACHINE, ManageSettings::RegistryKey, QStringLiteral("Master")); },
         QStringLiteral("Errore durante il recupero delle informazioni di Kestrova.kfs:\r\nImpossibile determinare il percorso principale dell'installazione."),
         QStringLiteral("Aggiornamento di Kestrova.kfs")},
        {"company edition without its installation", [](FakeInstallation &i) { i.write(QStringLiteral("QXART.ASC"), "503\r\n"); },
         QStringLiteral("Errore durante il recupero delle informazioni di Kestrova.kfa:\r\nImpossibile determinare il percorso principale dell'installazione."),
         QStringLiteral("Aggiornamento di Kestrova.kfa")},
        {"main program missing", [](FakeInstallation &i) { QFile::remove(i.bin + QStringLiteral("Kestrova")); },
         QStringLiteral("Non è stata individuata la versione di Kestrova.kfs da aggiornare."), QStringLiteral("Aggiornamento di Kestrova.kfs")},
        // The minimum-version file of the working folder is not the release's.
        {"minimum only in the working folder",
         [](FakeInstallation &i) {
             QFile::remove(i.upgrade + QStringLiteral("QXRequest.ASC"));
             writeFile(i.root + QStringLiteral("/lavoro/QXRequest.ASC"), "1\r\n0\r\n0\r\n");
             QDir::setCurrent(i.root + QStringLiteral("/lavoro"));
         },
         QStringLiteral("Attenzione! L'aggiornamento richiede la versione  o superiore di Kestrova.kfs.\r\n"
                        "La versione attualmente installata è <file di versione minima non trovato>."),
         QStringLiteral("Aggiornamento di Kestrova.kfs")},
        {"installed release too old", [](FakeInstallation &i) { i.write(QStringLiteral("QXRequest.ASC"), "1\r\n11\r\n6\r\n"); },
         QStringLiteral("Attenzione! L'aggiornamento richiede la versione 01.11.00.0006 o superiore di Kestrova.kfs.\r\n"
                        "La versione attualmente installata è 01.11.00.0005."),
         QStringLiteral("Aggiornamento di Kestrova.kfs")},
    };
    for (const Case &c : cases) {
        FakeInstallation installation;
        c.prepare(installation);
        EXPECT_FALSE(installation.start()) << c.name;
        QDir::setCurrent(current);
        ASSERT_FALSE(installation.ui->shown().isEmpty()) << c.name;
        EXPECT_EQ(installation.ui->shown().last().text, c.message) << c.name;
        EXPECT_EQ(installation.ui->shown().last().title, c.title) << c.name;
        EXPECT_TRUE(installation.ui->ended()) << c.name;
    }
}

TEST(UpgradeStart, RefusesWhileTheMainProgramRuns)
{
    FakeInstallation installation;
    RunningInstance running(QStringLiteral("Kestrova.kfs"));
    ASSERT_TRUE(running.held());
    EXPECT_FALSE(installation.start());
    EXPECT_EQ(installation.ui->shown().last().text,
              QStringLiteral("Il programma Kestrova.kfs risulta in esecuzione. Chiuderlo ed avviare nuovamente l'aggiornamento."));
}

TEST(UpgradeStart, GoesOnWithTheMinimumReachedAndEndsWhenDeclined)
{
    FakeInstallation installation;
    EXPECT_TRUE(installation.start());
    EXPECT_EQ(Dichiarazioni::instance().versioneInstallata, QStringLiteral("01.11.00.0005"));
    EXPECT_EQ(installation.ui->shown().size(), 1);
    EXPECT_TRUE(installation.ui->shown().first().text.startsWith(
        QStringLiteral("Attenzione! Questo programma effettua l'aggiornamento di Kestrova.kfs.\r\n")));
    // The lines written before the log folder was known open the log.
    EXPECT_TRUE(installation.log().startsWith(QStringLiteral("ClientPath: ") + installation.base + QStringLiteral("\r\n")));

    FakeInstallation declined;
    declined.ui->answer(Interaction::No);
    EXPECT_THROW(declined.main.Form_Load(), ScriptedInteraction::ProgramEnded);
    EXPECT_EQ(declined.ui->shown().size(), 1);
}

// A server-only workstation has no main program to check.
TEST(UpgradeStart, ServerOnlyInstallationIsNotChecked)
{
    FakeInstallation installation(false, true);
    QFile::remove(installation.upgrade + QStringLiteral("QXRequest.ASC"));
    EXPECT_TRUE(installation.start());
}

TEST(UpgradeConfig, ReadsTheInstallationsSettings)
{
    struct Case
    {
        const char *name;
        QByteArray ini;
        bool result;
        QString error;
        bool autoComplete;
    } cases[] = {
        {"complete", "[Path]\r\nPathReports=r\r\n[Installation]\r\nClient=True\r\nServer=0\r\n[Options]\r\nAutoComplete=1\r\n", true, QString(), true},
        {"without options", "[Path]\r\nPathReports=r\r\n[Installation]\r\nClient=1\r\nServer=1\r\n", true, QString(), false},
        {"without installation", "[Path]\r\nPathReports=r\r\n", false,
         QStringLiteral("Il file di configurazione KESTROVA.INI non contiene informazioni."), false},
        {"a client that is no Boolean", "[Path]\r\nPathReports=r\r\n[Installation]\r\nClient=abc\r\nServer=1\r\n", false, QString(), false},
    };
    for (const Case &c : cases) {
        FakeInstallation installation;
        writeFile(installation.bin + QStringLiteral("Kestrova.ini"), c.ini);
        KVUpgrade::Config config;
        EXPECT_EQ(config.Init(0), c.result) << c.name;
        EXPECT_EQ(config.LastErrorDescription, c.error) << c.name;
        EXPECT_EQ(config.AutoComplete, c.autoComplete) << c.name;
        EXPECT_EQ(config.ClientPath, installation.base) << c.name;
        EXPECT_EQ(config.ServerPath, installation.base) << c.name;
        EXPECT_TRUE(config.Is501Present) << c.name;
        EXPECT_TRUE(QFileInfo(installation.base + QStringLiteral("Backup")).isDir()) << c.name;
    }
}

TEST(UpgradeNotice, AgreementMustBeTickedFirst)
{
    FakeInstallation installation;
    const QString withAgreement = installation.root + QStringLiteral("/avviso.mht");
    writeFile(withAgreement, "<html><!-- useagreement = 1> AgreementCaption= Accetto le condizioni > -->"
                             "<body>Avviso</body></html>");
    KVUpgrade::frmAvviso notice;
    notice.Init(withAgreement);
    auto *tick = notice.findChild<QCheckBox *>(QStringLiteral("ChkAgreement"));
    auto *go = notice.findChild<QPushButton *>(QStringLiteral("cmdContinua"));
    EXPECT_FALSE(tick->isHidden());
    EXPECT_FALSE(go->isEnabled());
    EXPECT_EQ(notice.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Accetto le condizioni"));
    tick->click();
    EXPECT_TRUE(go->isEnabled());
    go->click();
    EXPECT_FALSE(notice.Annullato);

    const QString plain = installation.root + QStringLiteral("/semplice.mht");
    writeFile(plain, "<html><body>Avviso</body></html>");
    KVUpgrade::frmAvviso other;
    other.Init(plain);
    EXPECT_TRUE(other.findChild<QCheckBox *>(QStringLiteral("ChkAgreement"))->isHidden());
    EXPECT_TRUE(other.findChild<QPushButton *>(QStringLiteral("cmdContinua"))->isEnabled());
    EXPECT_TRUE(other.Annullato);
}

} // namespace
