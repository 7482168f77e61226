#include "main/common/Progressivi.h"
#include "platform/common/CommonApplication.h"
#include "platform/errors/ErrorReporter.h"
#include "shared/system/Utility.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmDatabase.h"

#include <gtest/gtest.h>

namespace {

class Counters : public ::testing::Test
{
protected:
    void SetUp() override { settings.set(QStringLiteral("IDStudio"), 1); }
    static DatabaseConnection &archive() { return CommonApplication::instance().databaseManager().regarchConnection(); }
    static void run(const QString &sql) { archive().Execute(sql); }
    static int number(const QString &sql) { return archive().OpenRecordset(sql)->field(0).value().toInt(); }
    static int counter(int year) { return number(QStringLiteral("SELECT Progressivo FROM regarchProgressivi WHERE Tabella = 2 AND Anno = %1").arg(year)); }
    static void report(int id, int number)
    {
        run(QStringLiteral("INSERT INTO sgnSegnalazioni (idStudio, qaNumeroIdentificativo) VALUES (%1, %2)").arg(id).arg(number));
    }

    DatabaseFolder settings;
    FirmDatabase firm;
};

TEST_F(Counters, AReservationCreatesTheYearsRowAndRaisesIt)
{
    EXPECT_EQ(ModuloMain::fnRecuperaIdProgressivo(7, 2024), 0);
    EXPECT_EQ(ModuloMain::fnLockProgressivo(7, 2024, true), 1);
    EXPECT_EQ(ModuloMain::fnLockProgressivo(7, 2024, true), 2);
    const int id = ModuloMain::fnRecuperaIdProgressivo(7, 2024);
    EXPECT_GT(id, 0);
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM regarchProgressivi WHERE idProgressivi = %1 AND Serie = '' "
                                    "AND idStudioRegarch = 7 AND Tabella = 2").arg(id)), 1);
    EXPECT_EQ(ModuloMain::fnRecuperaIdProgressivo(7, 2025), 0);
    EXPECT_EQ(ModuloMain::fnRecuperaIdProgressivo(8, 2024), 0);

    run(QStringLiteral("UPDATE regarchProgressivi SET Progressivo = 41 WHERE idProgressivi = %1").arg(id));
    EXPECT_EQ(ModuloMain::fnLockProgressivo(7, 2024, true), 42);
    EXPECT_EQ(counter(2024), 42);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(Counters, AConfirmationTakesTheHighestNumberOfTheFirmsReports)
{
    EXPECT_EQ(ModuloMain::fnLockProgressivo(7, 2024, false), 0) << "no report numbered yet";
    EXPECT_EQ(counter(2024), 0);

    report(1, 5);
    report(1, 9);
    report(2, 30);
    EXPECT_EQ(ModuloMain::fnRecuperaMaxNumIdentificativo(), 9);
    EXPECT_EQ(ModuloMain::fnLockProgressivo(7, 2025, false), 9) << "a new year continues from every year's reports";
    EXPECT_EQ(ModuloMain::fnLockProgressivo(7, 2025, true), 10);
    const int second = number(QStringLiteral("SELECT max(idSegnalazioni) FROM sgnSegnalazioni WHERE idStudio = 1"));
    EXPECT_EQ(ModuloMain::fnProgressivoSegnalazione(second), 9);
    EXPECT_EQ(ModuloMain::fnProgressivoSegnalazione(9999), 0);
}

TEST_F(Counters, ARefusedSaveStoresNothingAndAnswersZero)
{
    // A row the look-up cannot find (no empty series) still holds the unique key.
    run(QStringLiteral("INSERT INTO regarchProgressivi (Tabella, Anno, Serie, idStudioRegarch, Progressivo) VALUES (2, 2024, NULL, 7, 5)"));
    EXPECT_EQ(ModuloMain::fnLockProgressivo(7, 2024, true), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM regarchProgressivi")), number(QStringLiteral("SELECT count(*) FROM regarchProgressivi WHERE Tabella <> 2")) + 1);
    EXPECT_EQ(counter(2024), 5);
    ASSERT_GE(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().entries().last().source, Utility::ProgramName() + QStringLiteral(".ModuloMain.fnLockProgressivo"));
}

TEST_F(Counters, TheFirmsIdentifiersComeFromItsRecords)
{
    ModuloMain::SetIDStudio();
    EXPECT_EQ(settings.settings().item(QStringLiteral("IDStudio")).value().toInt(), 0) << "no firm record yet";
    EXPECT_FALSE(ModuloMain::DatiStudioInseriti());
    EXPECT_EQ(ModuloMain::fnRestituisciIDStudioRegarch(), 0);

    run(QStringLiteral("INSERT INTO Studio (IDStudio, CodiceFiscale) VALUES (4, NULL)"));
    ModuloMain::SetIDStudio();
    EXPECT_EQ(settings.settings().item(QStringLiteral("IDStudio")).value().toInt(), 4);
    for (const char *code : {"NULL", "'   '"}) {
        run(QStringLiteral("UPDATE Studio SET CodiceFiscale = %1").arg(QLatin1String(code)));
        EXPECT_FALSE(ModuloMain::DatiStudioInseriti()) << code;
    }
    run(QStringLiteral("UPDATE Studio SET CodiceFiscale = 'RSSMRA80A01H501U'"));
    EXPECT_TRUE(ModuloMain::DatiStudioInseriti());

    EXPECT_EQ(ModuloMain::fnRestituisciIDStudioRegarch(), 0) << "the archive has no copy yet";
    run(QStringLiteral("INSERT INTO regarchStudio (idStudio, idCodice) VALUES (12, '4')"));
    EXPECT_EQ(ModuloMain::fnRestituisciIDStudioRegarch(), 12);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(Counters, CodesOfTheLookUpsAreDecoded)
{
    QString code = QStringLiteral("prima"), description = QStringLiteral("prima");
    ModuloMain::sbDatiSegnalante(999, code, description);
    EXPECT_EQ(code, QStringLiteral("prima"));
    EXPECT_EQ(description, QStringLiteral("prima"));
    ModuloMain::sbDatiSegnalante(3, code, description);
    EXPECT_EQ(code, QStringLiteral("AVV"));
    EXPECT_EQ(description, QStringLiteral("Avvocato"));

    EXPECT_EQ(ModuloMain::decodeLckSesso(1), QStringLiteral("M"));
    EXPECT_EQ(ModuloMain::decodeLckSesso(99), QString());
    run(QStringLiteral("UPDATE regarchlckSesso SET Codice = NULL WHERE idSesso = 2"));
    EXPECT_EQ(ModuloMain::decodeLckSesso(2), QString());
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1) << "a code without value is a failure";
}

} // namespace
