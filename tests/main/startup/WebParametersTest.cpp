#include "main/controls/WebParameters.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "shared/system/Utility.h"

#include <gtest/gtest.h>

namespace {

TEST(PostedData, FieldsAreDecodedAsFormDataInTheSingleByteCodePage)
{
    struct Case
    {
        QByteArray posted;
        QString name;
        QString value;
    } cases[] = {
        {"nome=Mario+Rossi", QStringLiteral("nome"), QStringLiteral("Mario Rossi")},
        {"v=a%25b%2Bc", QStringLiteral("v"), QStringLiteral("a%b+c")},
        {"v=%2541", QStringLiteral("v"), QStringLiteral("%41")},
        {"v=perch%E8", QStringLiteral("v"), QStringLiteral("perchè")},
        {"v=a%zzb%00c", QStringLiteral("v"), QStringLiteral("abc")},
        {"v=%41%41%2b", QStringLiteral("v"), QStringLiteral("AA+")},
        {"a%20b=1", QStringLiteral("a%20b"), QStringLiteral("1")},
        {"v=", QStringLiteral("v"), QString()},
    };
    for (const Case &c : cases) {
        WebParameters fields;
        EXPECT_TRUE(fields.Add(c.posted));
        ASSERT_EQ(fields.Count(), 1) << c.posted.toStdString();
        EXPECT_EQ(fields.Item(1)->Name, c.name);
        EXPECT_EQ(fields.Item(1)->Value, c.value) << c.posted.toStdString();
    }
}

// The login pages post UTF-8, so that a password keeps every character typed.
TEST(PostedData, FieldsOfAFormThatPostsUtf8KeepEveryCharacter)
{
    struct Case
    {
        QByteArray posted;
        QString value;
    } cases[] = {
        {"v=" + QString::fromUtf8("Żółć 🙂 perchè").toUtf8().toPercentEncoding(), QString::fromUtf8("Żółć 🙂 perchè")},
        {"v=a+b%2Bc%25", QStringLiteral("a b+c%")},
        {"v=a%00b", QStringLiteral("ab")},
        {"v=", QString()},
    };
    for (const Case &c : cases) {
        WebParameters fields;
        EXPECT_TRUE(fields.Add(c.posted, WebParameters::Encoding::Utf8));
        ASSERT_EQ(fields.Count(), 1) << c.posted.toStdString();
        EXPECT_EQ(fields.Item(1)->Value, c.value) << c.posted.toStdString();
    }
}

TEST(PostedData, OnlyWellFormedPairsBecomeFieldsFoundByNameInAnyCase)
{
    WebParameters fields;
    EXPECT_TRUE(fields.Add("a=1&b&c=1=2&&annulla=0"));
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Item(QStringLiteral("A"))->Value, QStringLiteral("1"));
    EXPECT_EQ(fields.Item(QStringLiteral("ANNULLA"))->Name, QStringLiteral("annulla"));
    EXPECT_EQ(fields.Item(QStringLiteral("c")), nullptr);
    EXPECT_EQ(fields.Item(3), nullptr);
    QStringList names;
    for (const auto &field : fields)
        names << field->Name;
    EXPECT_EQ(names, QStringList({QStringLiteral("a"), QStringLiteral("annulla")}));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);

    WebParameters empty;
    EXPECT_FALSE(empty.Add(QByteArray()));
    EXPECT_EQ(empty.Count(), 0);
}

TEST(PostedData, ANameSentTwiceEndsTheParseWithAReport)
{
    WebParameters fields;
    EXPECT_FALSE(fields.Add("x=1&Nome=a&NOME=b&y=2"));
    EXPECT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Item(QStringLiteral("nome"))->Value, QStringLiteral("a"));
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    const ErrorEntry &entry = ErrorReporter::instance().item(1);
    EXPECT_EQ(entry.number, ErrorNumbers::KeyAlreadyPresent);
    EXPECT_EQ(entry.source, Utility::ProgramName() + QStringLiteral(".WebParameters.Add"));
    EXPECT_FALSE(entry.flag);
}

} // namespace
