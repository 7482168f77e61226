#include "platform/controls/ListView.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <gtest/gtest.h>

TEST(ListView, KeysAreUniqueAndAPresentKeyIsError457)
{
    ListView list;
    list.Add(QStringLiteral("K7"), QStringLiteral("Rossi Mario (RSSMRA80A01H501U)"));
    list.Add(QStringLiteral("K12"), QStringLiteral("Bianchi Anna (BNCNNA70A41L219X)"));
    try {
        list.Add(QStringLiteral("K7"), QStringLiteral("another text"));
        ADD_FAILURE() << "a present key was added";
    } catch (const KvError &error) {
        EXPECT_EQ(error.number(), ErrorNumbers::KeyAlreadyPresent);
    }
    ASSERT_EQ(list.count(), 2) << "the list stays as it was";
    EXPECT_EQ(list.text(0), QStringLiteral("Rossi Mario (RSSMRA80A01H501U)"));
    EXPECT_EQ(list.key(1), QStringLiteral("K12"));

    EXPECT_EQ(list.selectedKey(), QString());
    list.topLevelItem(1)->setSelected(true);
    EXPECT_EQ(list.selectedKey(), QStringLiteral("K12"));
    list.Remove(QStringLiteral("K12"));
    EXPECT_FALSE(list.contains(QStringLiteral("K12")));
    EXPECT_THROW(list.Remove(QStringLiteral("K12")), KvError);
    EXPECT_EQ(list.count(), 1);
}
