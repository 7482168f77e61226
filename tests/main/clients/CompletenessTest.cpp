#include "main/clients/OmnigestLink.h"
#include "main/common/AnomalieSoggetto.h"
#include "platform/errors/KvError.h"
#include "tests/main/clients/ClientFormFixture.h"

namespace {

using Completeness = ClientFormFixture;

QList<int> codes(int id)
{
    QList<int> list;
    for (const ModuloMain::AnomaliaSoggetto &finding : ModuloMain::fnAnomalieSoggetto(id))
        list << finding.codice;
    return list;
}

TEST_F(Completeness, ANaturalPersonIsCompleteWhenTheClientCheckFindsNothing)
{
    struct Case
    {
        const char *name;
        QVariantMap columns;
        QList<int> findings;
    };
    const Case cases[] = {
        {"everything given", {}, {}},
        {"sex 0 counts as empty", {{"Sesso", 0}}, {-2}},
        {"blank town of residence", {{"ComuneResidenza", "  "}}, {-9}},
        {"Null occupation", {{"AttivitaLavorativa", QVariant()}}, {-12}},
        {"tax code of one blank", {{"CodiceFiscale", " "}}, {-1, -19}},
        {"wrong check character", {{"CodiceFiscale", "RSSMRA80A01H501X"}}, {-19}},
        {"birth date not a date", {{"DataNascita", "19801301"}}, {-16}},
        {"identification date empty", {{"DataIdentificazione", ""}}, {-11, -17}},
        {"direct, document missing", {{"NumeroDocumento", ""}, {"AutoritàRilascio", ""}, {"DataRilascio", ""}}, {-13, -14, -15, -18}},
        {"indirect needs no document", {{"TipoIdentificazione", 3}, {"NumeroDocumento", ""}, {"DataRilascio", ""}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = person(c.columns);
        EXPECT_EQ(codes(id), c.findings);
        EXPECT_EQ(OmnigestLink().DatiCompleti(id), c.findings.isEmpty());
    }
    EXPECT_EQ(ModuloMain::fnAnomalieSoggetto(person({{"Cognome", ""}})).first().messaggio,
              QStringLiteral("Il campo {Cognome} non può essere vuoto!"));
}

TEST_F(Completeness, ALegalPersonFollowsItsOwnTable)
{
    const int company = work->addCompany();
    const QList<int> found = codes(company);
    work->update("Soggetto", "IDSoggetto", company, {{"lnkNaturaGiuridica", 0}, {"CodiceFiscale", QString::fromLatin1(kRossi)}});
    QList<int> after = codes(company);
    EXPECT_TRUE(after.contains(-4));
    EXPECT_TRUE(after.contains(-16)) << "a company's tax code is the 11-digit check";
    EXPECT_FALSE(found.contains(-4));
    EXPECT_THROW(OmnigestLink().DatiCompleti(99999), KvError) << "a client that is not there";
}

} // namespace
