#include "tests/archive_engine/ArchiveFixture.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/controls/Interaction.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/InProcesses.h"
#include "tests/support/KilledRuns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Numbers restart every year: a registration is its number in its year.
class Years : public ArchiveFixture
{
protected:
    // Every row of the other years' registrations, to compare before and after.
    static QStringList otherYears(int year)
    {
        QStringList lines;
        for (const QVariantMap &row :
             rows(QStringLiteral("SELECT * FROM regarchPrestazioni WHERE AnnoProgressivo <> %1 ORDER BY idPrestazione").arg(year)))
            lines << QStringList(row.keys()).join(',') + ':' + [&] {
                QStringList values;
                for (const QVariant &value : row)
                    values << value.toString();
                return values.join('|');
            }();
        return lines;
    }
    // A rectification of a registration through one of its rows, with the copy's date moved.
    void rectify(int row, const QString &dataRettifica, const QString &date = QString())
    {
        const int copy = manager->RecuperaPrestazione(row);
        ASSERT_NE(copy, 0);
        // An earlier year's registration precedes the archive's latest: the operator goes on.
        ui->answer(1);
        if (!date.isEmpty())
            databases().tempConnection().Execute(
                QStringLiteral("UPDATE tmpPrestazioni SET DataRegistrazione = '%1', DataFinePrestazione = '%2'").arg(date, date.left(4) + "1231"));
        const bool split = scalar(QStringLiteral("SELECT TipoRegistrazione FROM regarchPrestazioni WHERE idPrestazione = %1").arg(row)).toInt() == 1;
        if (split)
            manager->ModificaFrazionata(copy, row, dataRettifica);
        else
            manager->ModificaPrestazione(copy, row, dataRettifica);
        ASSERT_FALSE(manager->lastCallFailed()) << qPrintable(shownTexts().join('\n'));
    }
};

TEST_F(Years, EveryRowCarriesTheYearItsNumberWasDrawnIn)
{
    registerYears();
    for (const int year : {2024, 2025, 2026})
        for (const char *number : {"000001", "000002", "000003"}) {
            const QList<QVariantMap> rows = registration(number, year);
            EXPECT_EQ(rows.size(), QLatin1String(number) == QLatin1String("000002") ? 2 : 1) << number << '/' << year;
            for (const QVariantMap &row : rows)
                EXPECT_EQ(row.value("Data").toString().left(4).toInt(), year);
        }
}

// A rectification keeps the registration's year on every new row, even when it moves the date
// into the next year; nothing of another year's registration of the same number changes.
TEST_F(Years, RectifyingOneYearsRegistrationLeavesTheSameNumberOfOtherYearsAlone)
{
    const QMap<QString, int> first = registerYears();
    const QStringList before = otherYears(2024);
    rectify(first.value("000001/2024"), "20260601", "20250105");
    rectify(first.value("000002/2024") + 1, "20260602");
    rectify(registration("000002", 2024).last().value("idPrestazione").toInt(), "20260603");
    EXPECT_EQ(otherYears(2024), before);

    const QList<QVariantMap> single = registration("000001", 2024);
    ASSERT_EQ(single.size(), 2);
    expectColumns(single.at(0), {{"idStato", 3}, {"DataRettifica", "20260601"}});
    expectColumns(single.at(1), {{"idStato", 1}, {"Data", "20250105"}, {"idRettificato", single.at(0).value("idPrestazione")}});
    const QList<QVariantMap> group = registration("000002", 2024);
    ASSERT_EQ(group.size(), 6);
    EXPECT_EQ(group.at(4).value("idStato").toInt(), 1);
    EXPECT_EQ(group.at(5).value("idStato").toInt(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(group.at(i).value("idStato").toInt(), 3) << i;
}

TEST_F(Years, CancellingOneYearsRegistrationLeavesTheSameNumberOfOtherYearsAlone)
{
    const QMap<QString, int> first = registerYears();
    const QStringList before = otherYears(2025);
    EXPECT_TRUE(manager->EliminaPrestazione(first.value("000001/2025"), "20260701"));
    ui->answer(Interaction::Yes);
    EXPECT_TRUE(manager->EliminaPrestazione(first.value("000002/2025"), "20260702"));
    EXPECT_EQ(otherYears(2025), before);
    for (const char *number : {"000001", "000002"})
        for (const QVariantMap &row : registration(number, 2025))
            EXPECT_EQ(row.value("idStato").toInt(), 2) << number;
    EXPECT_EQ(registration("000003", 2025).first().value("idStato").toInt(), 0);
}

// The date warnings of a rectification name registrations by number and year, count another
// year's registration of the same number as another registration, and tell that the rectified
// registration keeps its number.
TEST_F(Years, ARectificationsDateWarningsTellTheYearsApart)
{
    const QMap<QString, int> first = registerYears({2024, 2025});
    rectify(first.value("000001/2025"), "20260601");
    ui = ScriptedInteraction::install();
    rectify(first.value("000001/2024"), "20260602");
    const QString consiglio = " Se la data è errata rispondere No e correggerla; se è quella giusta rispondere Sì: "
                              "la registrazione rettificata mantiene il suo numero.";
    EXPECT_EQ(shownTexts(),
              (QStringList{"La data di registrazione 15/03/2024 è precedente al 01/05/2025, data della registrazione n. 000003/2025 "
                           "già presente nell'archivio."
                               + consiglio,
                           "La data di registrazione 15/03/2024 è precedente al 01/06/2026, data della rettifica della registrazione "
                           "n. 000001/2025 già presente nell'archivio."
                               + consiglio}));
}

// An archive written before its rows kept the year gets it from the alignment: every version
// the year of its registration's first row, a group crossing the 31st of December one year;
// the registrations an earlier change of another year's registration retired are named, not
// rewritten.
TEST_F(Years, TheAlignmentGivesAnOldArchiveItsYearsAndNamesTheDamagedRegistrations)
{
    const QMap<QString, int> first = registerYears({2024});
    const auto service = [&](const char *date) {
        return work.addService({{work.addPerson({{"Cognome", "Neri"}, {"Denominazione", "Neri Anna"}})}},
                               {{"DataRegistrazione", date}, {"DataFinePrestazione", "20251231"}});
    };
    manager->SalvaRegistrazioni({service("20241230"), service("20250102")}, true);
    ASSERT_FALSE(manager->lastCallFailed());
    const QMap<QString, int> next = registerYears({2025});
    rectify(next.value("000002/2025"), "20250601");
    EXPECT_TRUE(manager->EliminaPrestazione(first.value("000003/2024"), "20250602"));
    // What the change by number alone did to the registrations of 2025.
    databases().regarchConnection().Execute(
        "UPDATE regarchPrestazioni SET idStato = 3, DataRettifica = '20250603' WHERE idProgressivo = '000001' AND AnnoProgressivo = 2025");
    databases().regarchConnection().Execute(
        "UPDATE regarchPrestazioni SET idStato = 2, DataRettifica = '20250602' WHERE idProgressivo = '000003' AND AnnoProgressivo = 2025");
    const auto years = [] { return rows("SELECT idPrestazione, idProgressivo, Data, AnnoProgressivo FROM regarchPrestazioni ORDER BY 1"); };
    const QList<QVariantMap> expected = years();
    EXPECT_EQ(row("SELECT DISTINCT AnnoProgressivo FROM regarchPrestazioni WHERE idProgressivo = '000004'").value("AnnoProgressivo"), 2024);

    databases().regarchConnection().Execute("DROP INDEX idx_regarchPrestazioni_progressivo_anno");
    databases().regarchConnection().Execute("ALTER TABLE regarchPrestazioni DROP COLUMN AnnoProgressivo");
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    const QString file = QFileInfo(firm.mainFile()).dir().filePath("Regarch001.mdb");
    int tables = 0, columns = 0, views = 0;
    ASSERT_TRUE(creator.AlignDatabase({"Regarch001", 1, QString(), file}, "Regarch", tables, columns, views));
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(years(), expected);
    const QString client = QStringLiteral("cliente ROSSI MARIO (codice %1)");
    const auto clientOf = [](const char *number) {
        return scalar(QStringLiteral("SELECT idCliente FROM regarchPrestazioni WHERE idProgressivo = '%1' AND AnnoProgressivo = 2025").arg(number))
            .toString();
    };
    const QString together = ": annullata nello stesso giorno in cui è stata cambiata la registrazione con lo stesso numero dell'anno %1: "
                             "verificare che l'annullamento fosse voluto.";
    const QString clientOf2024 =
        scalar("SELECT idCliente FROM regarchPrestazioni WHERE idProgressivo = '000003' AND AnnoProgressivo = 2024").toString();
    EXPECT_EQ(creator.findings(),
              (QStringList{"Registrazione n. 000001/2025, " + client.arg(clientOf("000001"))
                               + ": nessuna sua versione è in vigore e non è stata annullata: la rettifica di una registrazione con lo "
                                 "stesso numero l'ha tolta dall'archivio per errore. Verificarla.",
                           "Registrazione n. 000003/2024, " + client.arg(clientOf2024) + together.arg("2025 (20250602)"),
                           "Registrazione n. 000003/2025, " + client.arg(clientOf("000003")) + together.arg("2024 (20250602)")}));
    QFile log(creator.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Da verificare: Registrazione n. 000001/2025"));

    // Once aligned, nothing is left to give or to tell.
    ASSERT_TRUE(creator.AlignDatabase({"Regarch001", 1, QString(), file}, "Regarch", tables, columns, views));
    EXPECT_TRUE(creator.findings().isEmpty());
}

// Two workstations, each rectifying the registration 000001 of its own year, both opened
// before either saves: neither change touches the other's registration, and both go through.
TEST_F(Years, TwoWorkstationsRectifyingTheSameNumberOfTwoYearsBothGoThrough)
{
    const QMap<QString, int> first = registerYears({2024, 2025});
    const QStringList outcomes = inProcesses(2, [&](int process) {
        if (!databases().OpenTemp())
            return QStringLiteral("no temporary database");
        manager = Regarch::createManager();
        const int row = first.value(process == 0 ? "000001/2024" : "000001/2025");
        const int copy = manager->RecuperaPrestazione(row);
        reachedInProcesses(QStringLiteral("aperta%1").arg(process));
        if (copy == 0 || !waitInProcesses(QStringLiteral("aperta%1").arg(1 - process)))
            return QStringLiteral("not opened");
        ui->answer(1);
        errors().Clear();
        manager->ModificaPrestazione(copy, row, QStringLiteral("2026060%1").arg(process + 1));
        return manager->lastCallFailed() ? errors().entries().value(0).description : QStringLiteral("ok");
    });
    EXPECT_EQ(outcomes, (QStringList{"ok", "ok"}));
    for (const int year : {2024, 2025}) {
        QStringList states;
        for (const QVariantMap &row : registration("000001", year))
            states << row.value("idStato").toString() + ':' + row.value("DataRettifica").toString().trimmed();
        EXPECT_EQ(states, (QStringList{QStringLiteral("3:2026060%1").arg(year - 2023), QStringLiteral("1:2026060%1").arg(year - 2023)}))
            << year;
    }
}

// Rectifications and consolidations over two years of registrations with the same numbers,
// killed at random moments: every registration keeps exactly one version in force (or its
// cancellation), with all its services, and no registration of one year is touched by a change
// of the other's.
TEST_F(Years, RectificationsAndConsolidationsKilledAtAnyMomentLeaveEveryRegistrationWhole)
{
    registerYears({2024, 2025});
    // Groups still to consolidate, of both years.
    for (int g = 0; g < 8; ++g) {
        const int person = work.addPerson();
        QList<int> members;
        for (const char *day : {"1201", "1202"})
            members << work.addService({{person}}, {{"DataRegistrazione", QString::number(2024 + g % 2) + day}, {"ImportoEuro", 6000.0}});
        for (const int id : members)
            work.update("Prestazioni", "IDPrestazione", id, {{"Frazione", -members.first()}});
    }
    const QString folder = QFileInfo(firm.mainFile()).dir().path();
    const auto check = [](int round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM regarchPrestazioni WHERE AnnoProgressivo IS NULL").toInt(), 0);
        // One version in force per registration, or none for a cancelled one.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT idProgressivo, AnnoProgressivo FROM regarchPrestazioni WHERE idStato IN (0, 1, 4)"
                         " GROUP BY 1, 2 HAVING COUNT(DISTINCT idRettificato) > 1)").toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT idProgressivo, AnnoProgressivo FROM regarchPrestazioni GROUP BY 1, 2"
                         " HAVING SUM(idStato IN (0, 1, 4)) = 0 AND SUM(idStato = 2) = 0)").toInt(), 0);
        // The version in force holds every service of the registration.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT idProgressivo, AnnoProgressivo, COUNT(DISTINCT Multipla) AS n,"
                         " COUNT(DISTINCT CASE WHEN idStato IN (0, 1, 4) THEN Multipla END) AS vigore FROM regarchPrestazioni"
                         " GROUP BY 1, 2 HAVING vigore > 0 AND vigore <> n)").toInt(), 0);
        // A service is either still to consolidate or registered, never both nor neither.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Prestazioni WHERE IDPrestazione IN (SELECT Multipla FROM regarchPrestazioni)").toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Prestazioni").toInt() + scalar("SELECT COUNT(DISTINCT Multipla) FROM regarchPrestazioni").toInt(),
                  24);
    };
    const int killed = killedRuns(
        12, 1500, folder,
        [&](const QString &parent) {
            DatabaseManager &manager = databases();
            manager.Close();
            ASSERT_TRUE(manager.OpenMain({"Kestrova", 1, QString(), QDir(parent).filePath(QFileInfo(firm.mainFile()).fileName())}));
            ASSERT_TRUE(manager.OpenRegarch({"Regarch", 1, QString(), QDir(parent).filePath("Regarch001.mdb")}));
            ASSERT_TRUE(manager.OpenTemp());
            for (int i = 0; i < 1000; ++i)
                ui->answer(1);
            auto own = Regarch::createManager();
            for (const QString &gruppo : scalar("SELECT group_concat(DISTINCT Frazione) FROM Prestazioni WHERE Frazione <> 0").toString().split(
                     ',', Qt::SkipEmptyParts)) {
                QList<int> members;
                for (const QVariantMap &row : rows("SELECT IDPrestazione FROM Prestazioni WHERE Frazione = " + gruppo + " ORDER BY 1"))
                    members << row.value("IDPrestazione").toInt();
                errors().Clear();
                own->SalvaRegistrazioni(members, true);
            }
            // Then every registration in force, the two years' alternately.
            for (const QVariantMap &row :
                 rows("SELECT MAX(idPrestazione) AS id, MAX(TipoRegistrazione) AS tipo FROM regarchPrestazioni WHERE idStato IN (0, 1, 4)"
                      " GROUP BY idProgressivo, AnnoProgressivo ORDER BY idProgressivo, AnnoProgressivo")) {
                const int id = row.value("id").toInt();
                errors().Clear();
                const int copy = own->RecuperaPrestazione(id);
                if (copy == 0)
                    continue;
                errors().Clear();
                if (row.value("tipo").toInt() == 1)
                    own->ModificaFrazionata(copy, id, "20261201");
                else
                    own->ModificaPrestazione(copy, id, "20261201");
            }
            manager.Close();
        },
        check);
    EXPECT_GE(killed, 3);
    check(-1);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM regarchPrestazioni WHERE idRettificato <> 0").toInt(), 0);
}

// A row the update of the archive has not given its year is neither changed nor cancelled:
// its number alone would name the registration of every year.
TEST_F(Years, ARowWithoutItsYearIsNeitherChangedNorCancelled)
{
    const QMap<QString, int> first = registerYears({2024, 2025});
    databases().regarchConnection().Execute("UPDATE regarchPrestazioni SET AnnoProgressivo = NULL WHERE idProgressivo = '000001'");
    const QStringList before = snapshot();
    const QString refusal = "La registrazione n. 000001 non indica l'anno del suo numero: l'archivio non è stato aggiornato. "
                            "Eseguire l'aggiornamento dei database e ripetere l'operazione.";
    EXPECT_EQ(manager->RecuperaPrestazione(first.value("000001/2024")), 0);
    EXPECT_EQ(errors().entries().value(0).description, refusal);
    // A copy made before the row lost its year: the change is refused as well.
    errors().Clear();
    databases().regarchConnection().Execute("UPDATE regarchPrestazioni SET AnnoProgressivo = 2024 WHERE idPrestazione = "
                                            + QString::number(first.value("000001/2024")));
    const int copy = manager->RecuperaPrestazione(first.value("000001/2024"));
    ASSERT_NE(copy, 0);
    databases().regarchConnection().Execute("UPDATE regarchPrestazioni SET AnnoProgressivo = NULL WHERE idProgressivo = '000001'");
    ui->answer(1);
    manager->ModificaPrestazione(copy, first.value("000001/2024"), "20260601");
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_TRUE(shownTexts().contains(refusal)) << qPrintable(shownTexts().join('\n'));
    ui = ScriptedInteraction::install();
    EXPECT_FALSE(manager->EliminaPrestazione(first.value("000001/2025"), "20260601"));
    EXPECT_TRUE(shownTexts().contains(refusal)) << qPrintable(shownTexts().join('\n'));
    EXPECT_EQ(snapshot(), before);
}

// The latest registration a rectification's date is compared with is another registration:
// the latest one rectified to an earlier day precedes nothing but its own versions.
TEST_F(Years, TheLatestRegistrationRectifiedToAnEarlierDayPrecedesNothing)
{
    const QMap<QString, int> first = registerYears({2024});
    const int copy = manager->RecuperaPrestazione(first.value("000003/2024"));
    databases().tempConnection().Execute("UPDATE tmpPrestazioni SET DataRegistrazione = '20240420'");
    manager->ModificaPrestazione(copy, first.value("000003/2024"), "20240601");
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(shownTexts().isEmpty()) << qPrintable(shownTexts().join('\n'));
}
