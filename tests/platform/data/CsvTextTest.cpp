/*
 * Parses short literal texts and compares the records, rendered as one string with the line each
 * starts on, against an expected string, so that splitting, quoting and line counting are checked
 * together. A second test looks at the field lists directly, with records that shrink and then
 * grow.
 */
#include "platform/data/CsvText.h"

#include <gtest/gtest.h>

namespace {

// Each record as "line:field|field", records joined by " / ".
QString shown(const QList<CsvText::Record> &records)
{
    QStringList parts;
    for (const CsvText::Record &record : records)
        parts << QString::number(record.line) + QLatin1Char(':') + record.fields.join(QLatin1Char('|'));
    return parts.join(QStringLiteral(" / "));
}

TEST(CsvText, FieldsQuotesAndLines)
{
    struct Case
    {
        const char *text;
        const char *records;
        // Expected count written through parse's second argument: 1 for the text whose quote never
        // closes, 0 for the others.
        int unclosed;
    };
    const Case cases[] = {
        {"a;b;c\r\nd;e;f\r\n", "1:a|b|c / 2:d|e|f", 0},
        {"a;;c\n;;\nlast", "1:a||c / 2:|| / 3:last", 0},
        {"\r\n\nx;y\n\n", "3:x|y", 0},
        {"\"a;b\";\"say \"\"hi\"\"\";plain", "1:a;b|say \"hi\"|plain", 0},
        {"\"two\r\nlines\";z\nnext", "1:two\r\nlines|z / 3:next", 0},
        {"ab\"c;x\"\"", "1:ab\"c|x\"\"", 0},
        {"\"ab\"cd;\"\";e", "1:abcd||e", 0},
        {"k;\"open\nstill", "1:k|open\nstill", 1},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        // Starts at -1, which no case expects, so a parse that left the count unwritten would
        // fail.
        int unclosed = -1;
        EXPECT_EQ(shown(CsvText::parse(QString::fromUtf8(c.text), &unclosed)), QString::fromUtf8(c.records)) << c.text;
        EXPECT_EQ(unclosed, c.unclosed) << c.text;
    }
}

// Records of different widths keep their own fields.
TEST(CsvText, RecordsOfChangingWidth)
{
    const QList<CsvText::Record> records = CsvText::parse(QStringLiteral("a;b;c;d;e\nf\ng;h;i;j;k;l;m\n"));
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(0).fields.size(), 5);
    EXPECT_EQ(records.at(1).fields, QStringList{QStringLiteral("f")});
    EXPECT_EQ(records.at(2).fields.size(), 7);
    EXPECT_EQ(records.at(2).fields.last(), QStringLiteral("m"));
}

} // namespace
