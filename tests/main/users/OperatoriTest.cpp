#include "main/users/Operatori.h"
#include "platform/errors/ErrorNumbers.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

namespace {

TEST(UserList, UsersAreFoundByKeyInAnyCaseOrByPosition)
{
    Operatori users;
    EXPECT_EQ(users.Count(), 0);
    const auto first = users.Add(QStringLiteral("h1"), QStringLiteral("Professionista"), QStringLiteral("Professionista"));
    EXPECT_EQ(first->Password, QStringLiteral("h1"));
    EXPECT_EQ(first->descrizione, QStringLiteral("Professionista"));
    EXPECT_EQ(users.Item(QStringLiteral("professionista")), first);
    EXPECT_EQ(users.Item(1), first);

    EXPECT_EQ(thrownNumber([&] { users.Add(QStringLiteral("h2"), QStringLiteral("PROFESSIONISTA"), QStringLiteral("PROFESSIONISTA")); }),
              ErrorNumbers::KeyAlreadyPresent);
    EXPECT_EQ(users.Count(), 1) << "nothing is added";

    const auto keyless = users.Add(QStringLiteral("h3"), QStringLiteral("Senza chiave"), QString());
    EXPECT_EQ(users.Count(), 2);
    EXPECT_EQ(users.Item(2), keyless);
    EXPECT_EQ(thrownNumber([&] { users.Item(QStringLiteral("Senza chiave")); }), ErrorNumbers::InvalidCall);
    EXPECT_EQ(thrownNumber([&] { users.Item(QString()); }), ErrorNumbers::InvalidCall);
    EXPECT_EQ(thrownNumber([&] { users.Item(0); }), ErrorNumbers::OutOfRange);
    EXPECT_EQ(thrownNumber([&] { users.Item(3); }), ErrorNumbers::OutOfRange);

    users.Remove(1);
    EXPECT_EQ(users.Item(1), keyless);
    EXPECT_FALSE(users.Exists(QStringLiteral("Professionista")));
    int walked = 0;
    for (const auto &user : users)
        walked += user == keyless;
    EXPECT_EQ(walked, 1);
}

} // namespace
