#include "main/firm/Studi.h"
#include "platform/errors/ErrorNumbers.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

namespace {

TEST(FirmEntry, ALeadingAmpersandMarksAForcedPath)
{
    struct Case
    {
        QString written;
        QString path;
        bool forced;
    } cases[] = {
        {QStringLiteral("&/srv/altrove/002.mdb"), QStringLiteral("/srv/altrove/002.mdb"), true},
        {QStringLiteral("&"), QString(), true},
        {QString(), QString(), false},
        {QStringLiteral("002\\002.mdb"), QStringLiteral("002\\002.mdb"), false},
        {QStringLiteral(" &x"), QStringLiteral(" &x"), false},
    };
    for (const Case &c : cases) {
        studio firm;
        firm.PathForzato = true;
        firm.setPath(c.written);
        EXPECT_EQ(firm.Path(), c.path) << c.written.toStdString();
        EXPECT_EQ(firm.PathForzato, c.forced) << c.written.toStdString();
        firm.setPathRegarch(c.written);
        EXPECT_EQ(firm.PathRegarch(), c.path);
        EXPECT_EQ(firm.PathRegarchForzato, c.forced);
    }

    studio firm;
    firm.setPath(QStringLiteral("001/001.mdb"));
    firm.setPathRegarch(QStringLiteral("&/srv/Regarch001.mdb"));
    EXPECT_EQ(firm.percorsoDatabase(QStringLiteral("/dati/")), QStringLiteral("/dati/001/001.mdb"));
    EXPECT_EQ(firm.percorsoRegarch(QStringLiteral("/dati/")), QStringLiteral("/srv/Regarch001.mdb"));
}

TEST(FirmEntry, TheEditionDefaultsToTheFirmsOne)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("501")}, {QStringLiteral(" 503 "), QStringLiteral("503")}, {QStringLiteral("   "), QString()}};
    for (const auto &[written, stored] : cases) {
        studio firm;
        firm.setArt(written);
        EXPECT_EQ(firm.Art(), stored) << written.toStdString();
    }
}

TEST(FirmEntry, ACopyKeepsTheFlagsOfItsPaths)
{
    studio source;
    source.Codice = QStringLiteral("002");
    source.Nome = QStringLiteral("Rossi");
    source.setPath(QStringLiteral("&/srv/002.mdb"));
    source.setPathRegarch(QStringLiteral("002/Regarch002.mdb"));
    source.setArt(QStringLiteral("501"));
    studio copy;
    copy.PathRegarchForzato = true;
    copy.copiaDa(source);
    EXPECT_EQ(copy.Codice, QStringLiteral("002"));
    EXPECT_EQ(copy.Nome, QStringLiteral("Rossi"));
    EXPECT_EQ(copy.Path(), QStringLiteral("/srv/002.mdb"));
    EXPECT_TRUE(copy.PathForzato);
    EXPECT_EQ(copy.PathRegarch(), QStringLiteral("002/Regarch002.mdb"));
    EXPECT_FALSE(copy.PathRegarchForzato);
    EXPECT_EQ(copy.Art(), QStringLiteral("501"));
}

TEST(FirmList, FirmsAreKeptInOrderUnderTheirKey)
{
    Studi firms;
    EXPECT_EQ(firms.Count(), 0);
    const auto first = firms.Add(QStringLiteral("001"));
    firms.Add(QStringLiteral("007"));
    EXPECT_EQ(first->Codice, QStringLiteral("001"));
    EXPECT_EQ(firms.Item(QStringLiteral("K001")), firms.Item(1));
    EXPECT_EQ(firms.Item(QStringLiteral("k007")), firms.Item(2));
    EXPECT_EQ(firms.Count(), 2);

    EXPECT_EQ(thrownNumber([&] { firms.Add(QStringLiteral("001")); }), ErrorNumbers::KeyAlreadyPresent);
    EXPECT_EQ(thrownNumber([&] { firms.Item(QStringLiteral("K002")); }), ErrorNumbers::InvalidCall);
    EXPECT_EQ(thrownNumber([&] { firms.Item(QStringLiteral("001")); }), ErrorNumbers::InvalidCall);
    EXPECT_EQ(thrownNumber([&] { firms.Item(0); }), ErrorNumbers::OutOfRange);
    EXPECT_EQ(thrownNumber([&] { firms.Item(3); }), ErrorNumbers::OutOfRange);
    EXPECT_EQ(firms.Count(), 2);

    firms.Remove(QStringLiteral("K001"));
    EXPECT_EQ(firms.Item(1)->Codice, QStringLiteral("007"));
    QStringList codes;
    for (const auto &firm : firms)
        codes << firm->Codice;
    EXPECT_EQ(codes, QStringList{QStringLiteral("007")});
}

} // namespace
