/*
 * Checks the making of a substitute report, and the deletion of a report, against the archive's
 * rows. Each test builds its reports through ReportFixture, calls CreaSostitutiva() and then reads
 * the tables directly. The cases are a full copy, a source deleted by another process and a copy
 * stopped by a database error. The last two are judged by what stays in the tables as well as by
 * the error.
 */
#include "main/reports/sosSegnalazioniGrid_F.h"
#include "main/reports/sosSegnalazioni_C.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/main/reports/SosFixture.h"
#include "tests/support/InProcesses.h"

namespace {

class SosRegister : public ReportFixture
{
protected:
    int count(const char *table, qint64 sos)
    {
        return int(db().regarchConnection()
                       .OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE id_sosSegnalazione = %2").arg(t(table)).arg(sos))
                       ->value(QStringLiteral("n")).toLongLong());
    }
};

TEST_F(SosRegister, TheSubstituteCopiesEveryPartUnderTheNextNumberAndTheDeleteRemovesAll)
{
    // With the numbers 2, 10 and 1, the highest as text is '2', which would lead to 3; as a number
    // it is 10, which leads to 11. The source is neither the highest nor the newest, so copying
    // either of those by mistake would show.
    const qint64 source = completeReport(QStringLiteral("2"));
    report(QStringLiteral("10"));
    report(QStringLiteral("1"));
    run(QStringLiteral("UPDATE %1 SET PROT_SOSTITUITA = 'P-9', MOTIVO_SOSTITUTIVA = '01' WHERE ID = %2").arg(t("sosSEGNALAZIONE")).arg(source));
    // completeReport() writes no sosfenomeno row; without this one the counts below would compare
    // 0 with 0 for that table.
    row("sosfenomeno", QStringLiteral("PROG_FENOMENO, CODICE_FENOMENO"), source, QStringLiteral("1, 'F1'"));

    sosSegnalazioniGrid_F form;
    const qint64 prog = form.CreaSostitutiva(source);
    EXPECT_EQ(prog, 11) << "the highest of the year read as a number, plus one";
    auto rs = db().regarchConnection().OpenRecordset(
        QStringLiteral("SELECT ID, TIPO_SOS, PROT_SOSTITUITA, MOTIVO_SOSTITUTIVA, IDSOS_ANNO, CODICE_SEGNALANTE FROM %1 WHERE IDSOS_PROG = '11'")
            .arg(t("sosSEGNALAZIONE")));
    ASSERT_FALSE(rs->eof());
    const qint64 copy = rs->value(QStringLiteral("ID")).toLongLong();
    EXPECT_EQ(rs->value(QStringLiteral("TIPO_SOS")).toString(), "S");
    EXPECT_EQ(rs->value(QStringLiteral("PROT_SOSTITUITA")).toString(), "P-9");
    EXPECT_EQ(rs->value(QStringLiteral("MOTIVO_SOSTITUTIVA")).toString(), "01");
    EXPECT_EQ(rs->value(QStringLiteral("IDSOS_ANNO")).toString(), "2026");
    EXPECT_EQ(rs->value(QStringLiteral("CODICE_SEGNALANTE")).toString(), "SEGN01");
    rs->Close();
    // The source is counted after the copying, so rows moved instead of copied would show too.
    for (const char *table : {"sosSOGGETTO", "sosSOGGETTI_SOGGETTI", "sosOPERAZIONE", "sosOPERAZIONE_SOGGETTO", "sosRAPPORTO",
                              "sosRAPPORTO_SOGGETTO", "sosNOTA", "sosfenomeno"})
        EXPECT_EQ(count(table, copy), count(table, source)) << table;
    EXPECT_EQ(read("sosSOGGETTO", QStringLiteral("PROG_SOGGETTO,PF_COGNOME"), copy), read("sosSOGGETTO", QStringLiteral("PROG_SOGGETTO,PF_COGNOME"), source));

    sosSegnalazioni_C register_;
    register_.parametersClass()->item(QStringLiteral("id_sos")).setValue(source);
    EXPECT_TRUE(register_.DeleteCommand());
    // The list comes from the class itself, so a child table added there is checked here as well.
    for (const QString &table : sosSegnalazioni_C::TabelleFiglie())
        EXPECT_EQ(count(table.toLatin1().constData(), source), 0) << table.toStdString();
    EXPECT_EQ(count("sosSOGGETTO", copy), 2) << "the substitute keeps its own parts";
}

// Another workstation deletes the report while it is listed here: its substitute is refused,
// and no copy of anything, nor of the report made last, is made.
TEST_F(SosRegister, TheSubstituteOfAReportDeletedElsewhereIsRefused)
{
    const qint64 source = completeReport(QStringLiteral("2"));
    report(QStringLiteral("5"));
    sosSegnalazioniGrid_F form;
    const QStringList deleted = inProcesses(1, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")),
                                            [&](int) -> QString {
        sosSegnalazioni_C register_;
        register_.parametersClass()->item(QStringLiteral("id_sos")).setValue(source);
        // The text comes back as this process's entry in the list, so a failed deletion shows its
        // errors in the comparison below.
        return register_.DeleteCommand() ? QStringLiteral("deleted") : errors().join(QStringLiteral(" | "));
    });
    ASSERT_EQ(deleted, QStringList{QStringLiteral("deleted")});
    const auto reports = [&] {
        return db().regarchConnection().OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM %1").arg(t("sosSEGNALAZIONE")))
            ->value(QStringLiteral("n")).toLongLong();
    };
    ASSERT_EQ(reports(), 1);
    try {
        form.CreaSostitutiva(source);
        // Does not end the test: the counts after the catch are still checked.
        ADD_FAILURE() << "a substitute was made";
    } catch (const KvError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("La segnalazione selezionata non esiste più: è stata eliminata da un'altra "
                                                      "postazione. Nessuna segnalazione sostitutiva è stata creata."));
    }
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(count("sosSOGGETTO", source), 0);
}

TEST_F(SosRegister, AFailingCopyLeavesNothingBehind)
{
    const qint64 source = completeReport();
    // Created after completeReport(), whose own notes it would refuse. RAISE(ABORT) undoes just
    // the failing INSERT and leaves the transaction open, so rows the copy has already written
    // disappear only if the whole copy is rolled back.
    run(QStringLiteral("CREATE TRIGGER regarch.stop_nota BEFORE INSERT ON sosNOTA BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
    sosSegnalazioniGrid_F form;
    EXPECT_THROW(form.CreaSostitutiva(source), KvError);
    auto rs = db().regarchConnection().OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM %1").arg(t("sosSEGNALAZIONE")));
    EXPECT_EQ(rs->value(QStringLiteral("n")).toLongLong(), 1);
}

} // namespace
