#include "platform/errors/KvError.h"
#include "platform/os/KeyedCollection.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const KvError &error) {
        return error.number();
    }
    return 0;
}

TEST(KeyedCollection, KeysWithoutCaseAndPositionsInInsertionOrder)
{
    KeyedCollection items;
    items.Add(KvValue(10));
    items.Add(KvValue(20), QStringLiteral("Venti"));
    items.Add(KvValue(30));
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Item(1).toInt(), 10);
    EXPECT_EQ(items.Item(3).toInt(), 30);
    EXPECT_EQ(items.Item(QStringLiteral("VENTI")).toInt(), 20);
    EXPECT_TRUE(items.Exists(QStringLiteral("venti")));
    EXPECT_FALSE(items.Exists(QString()));

    EXPECT_EQ(errorOf([&] { items.Add(KvValue(21), QStringLiteral("venti")); }), 457);
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(errorOf([&] { items.Item(4); }), 9);
    EXPECT_EQ(errorOf([&] { items.Item(QStringLiteral("dieci")); }), 5);

    items.Remove(QStringLiteral("Venti"));
    items.Remove(1);
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Item(1).toInt(), 30);
}

} // namespace
