#include "main/reports/sosUtility.h"
#include "tests/main/reports/SosFixture.h"

namespace {

class Renumbering : public ReportFixture
{
};

TEST_F(Renumbering, PrimaryFirstGapsClosedLinksFollowOrphansGone)
{
    const qint64 sos = report();
    const qint64 other = report();
    subject(sos, 3, 1);
    subject(sos, 1);
    subject(sos, 2);
    subject(other, 7);
    row("sosRAPPORTO", QStringLiteral("PROG_RAPPORTO"), sos, QStringLiteral("5"));
    row("sosRAPPORTO", QStringLiteral("PROG_RAPPORTO"), sos, QStringLiteral("2"));
    row("sosOPERAZIONE", QStringLiteral("PROG_OPERAZIONE"), sos, QStringLiteral("4"));
    row("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC"), sos, QStringLiteral("3, 1"));
    row("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC"), sos, QStringLiteral("3, 9"));
    row("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC"), sos, QStringLiteral("7, 1"))
        ;   // 7 belongs to another report only
    row("sosRAPPORTO_SOGGETTO", QStringLiteral("PROG_RAPPORTO, PROG_SOGGETTO"), sos, QStringLiteral("5, 3"));
    row("sosRAPPORTO_SOGGETTO", QStringLiteral("PROG_RAPPORTO, PROG_SOGGETTO"), sos, QStringLiteral("6, 3"));
    row("sosOPERAZIONE_SOGGETTO", QStringLiteral("PROG_OPERAZIONE, PROG_SOGGETTO"), sos, QStringLiteral("4, 2"));
    row("sosOPERAZIONE_SOGGETTO", QStringLiteral("PROG_OPERAZIONE, PROG_SOGGETTO"), sos, QStringLiteral("4, 8"));

    EXPECT_TRUE(sosUtility().RiscostruisciProgressivi(sos));
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(read("sosSOGGETTO", QStringLiteral("PF_COGNOME,PROG_SOGGETTO"), sos), "S3,1 S1,2 S2,3");
    EXPECT_EQ(read("sosRAPPORTO", QStringLiteral("PROG_RAPPORTO"), sos), "2 1");
    EXPECT_EQ(read("sosOPERAZIONE", QStringLiteral("PROG_OPERAZIONE"), sos), "1");
    EXPECT_EQ(read("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM,PROG_SOGG_SEC"), sos), "1,2");
    EXPECT_EQ(read("sosRAPPORTO_SOGGETTO", QStringLiteral("PROG_RAPPORTO,PROG_SOGGETTO"), sos), "2,1");
    EXPECT_EQ(read("sosOPERAZIONE_SOGGETTO", QStringLiteral("PROG_OPERAZIONE,PROG_SOGGETTO"), sos), "1,3");
    EXPECT_EQ(read("sosSOGGETTO", QStringLiteral("PROG_SOGGETTO"), other), "7") << "another report is not touched";

    // Without a primary subject the old order holds; an ordered report stays as it is.
    const qint64 plain = report();
    subject(plain, 9);
    subject(plain, 4);
    EXPECT_TRUE(sosUtility().RiscostruisciProgressivi(plain));
    EXPECT_EQ(read("sosSOGGETTO", QStringLiteral("PF_COGNOME,PROG_SOGGETTO"), plain), "S9,2 S4,1");
    EXPECT_TRUE(sosUtility().RiscostruisciProgressivi(plain));
    EXPECT_EQ(read("sosSOGGETTO", QStringLiteral("PF_COGNOME,PROG_SOGGETTO"), plain), "S9,2 S4,1");
}

TEST_F(Renumbering, AFailingStatementChangesNothingAndAnswersFalse)
{
    const qint64 sos = report();
    subject(sos, 3, 1);
    subject(sos, 1);
    row("sosOPERAZIONE_SOGGETTO", QStringLiteral("PROG_OPERAZIONE, PROG_SOGGETTO"), sos, QStringLiteral("4, 8"));
    // The last update fails: a trigger stands in for a locked or broken table.
    run(QStringLiteral("CREATE TRIGGER regarch.stop_rapporto BEFORE UPDATE ON sosRAPPORTO_SOGGETTO BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
    row("sosRAPPORTO", QStringLiteral("PROG_RAPPORTO"), sos, QStringLiteral("1"));
    row("sosRAPPORTO_SOGGETTO", QStringLiteral("PROG_RAPPORTO, PROG_SOGGETTO"), sos, QStringLiteral("1, 3"));

    EXPECT_FALSE(sosUtility().RiscostruisciProgressivi(sos));
    EXPECT_EQ(read("sosSOGGETTO", QStringLiteral("PROG_SOGGETTO"), sos), "3 1");
    EXPECT_EQ(read("sosOPERAZIONE_SOGGETTO", QStringLiteral("PROG_SOGGETTO"), sos), "8") << "the deletion is undone too";
    ASSERT_FALSE(ErrorReporter::instance().entries().isEmpty());
    EXPECT_TRUE(ErrorReporter::instance().entries().last().source.endsWith(QStringLiteral(".sosUtility.ExecuteDml")));
}

} // namespace
