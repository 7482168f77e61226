#include "tests/archive_engine/ArchiveFixture.h"
#include "platform/controls/Interaction.h"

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
            databases().tempConnection().Execute(QStringLiteral("UPDATE tmpPrestazioni SET DataRegistrazione = '%1'").arg(date));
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
