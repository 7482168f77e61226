#include "tests/archive_engine/ArchiveFixture.h"
#include "archive_engine/Common.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/DatabaseConnection.h"
#include "platform/data/Recordset.h"

namespace {

using BoundSql = ArchiveFixture;

// What a statement gives, each value with its SQLite type.
QString resultOf(DatabaseConnection &connection, const QString &sql, const QList<KvValue> &values)
{
    auto rows = BoundStatement::open(connection,
                                     QStringLiteral("SELECT typeof(v) || ':' || quote(v) FROM (SELECT %1 AS v)").arg(sql), values);
    QStringList read;
    for (; !rows->eof(); rows->MoveNext())
        read << rows->field(0).value().toString();
    return read.join(QLatin1Char('|'));
}

// The engine's values travel bound to the statement, and every template gives what the same
// values written into its text gave: numbers stay numbers of the same kind, literals the same
// texts, whatever surrounds a value inside a literal.
TEST_F(BoundSql, ABoundTemplateGivesWhatTheValuesWrittenIntoItsTextGave)
{
    using Placeholder = Common::Placeholder;
    const struct
    {
        const char *sqlTemplate;
        const char *value;
        Placeholder::Kind kind;
    } cases[] = {
        {":v", "123", Placeholder::Value},
        {":v", " 1234.5", Placeholder::Value},
        {":v", "-5", Placeholder::Value},
        {":v", "007", Placeholder::Value},
        {":v", "1e3", Placeholder::Value},
        {":v", "99999999999999999999", Placeholder::Value},
        {":v + 1", "41", Placeholder::Value},
        {":v", "A000012", Placeholder::Value},
        {":v", "D'ARCO", Placeholder::Value},
        {":v", "123", Placeholder::Text},
        {"@:v@", "123", Placeholder::Value},
        {"@:v@", "", Placeholder::Value},
        {"@%:v%@", "ROSSI", Placeholder::Value},
        {"@it''s :v@", "x", Placeholder::Value},
        {"@:v''s@", "x", Placeholder::Value},
        {"@:v@ || @-@ || :v", "7", Placeholder::Value},
        {"@[:v]@ COLLATE NOCASE = @[a]@", "A", Placeholder::Value},
        {"(SELECT count(*) FROM :otpregarchPrestazioni WHERE idCliente = @:v@)", "12", Placeholder::Value},
    };
    for (const auto &test : cases) {
        const QString sqlTemplate = QString::fromUtf8(test.sqlTemplate);
        const Common::Placeholders placeholders{{QStringLiteral(":v"), QString::fromUtf8(test.value), test.kind}};
        const QString written = Common::preProcessSql(sqlTemplate, placeholders);
        const Common::Statement bound = Common::boundSql(sqlTemplate, placeholders);
        EXPECT_TRUE(!bound.values.isEmpty() && bound.sql.count(QLatin1Char('?')) == bound.values.size())
            << test.sqlTemplate << " / " << test.value << ": the value is not bound: " << bound.sql.toStdString();
        DatabaseConnection &connection = databases().regarchConnection();
        EXPECT_EQ(resultOf(connection, bound.sql, bound.values), resultOf(connection, written, {}))
            << test.sqlTemplate << " / " << test.value << ": " << bound.sql.toStdString();
    }
}

// The runs of one template with different values share one text, and so one kept statement.
TEST_F(BoundSql, RunsOfATemplateWithDifferentValuesShareOneText)
{
    const QString sqlTemplate = QStringLiteral("SELECT * FROM :otpregarchSoggetti WHERE CodiceFiscale=@:cf@ AND idSoggetto=:id");
    const Common::Statement first = Common::boundSql(sqlTemplate, {{QStringLiteral(":cf"), QStringLiteral("RSSMRA80A01H501U")},
                                                                   {QStringLiteral(":id"), QStringLiteral("1")}});
    const Common::Statement second = Common::boundSql(sqlTemplate, {{QStringLiteral(":cf"), QStringLiteral("VRDNNA70B41F205X")},
                                                                    {QStringLiteral(":id"), QStringLiteral("2")}});
    EXPECT_EQ(first.sql, second.sql);
    EXPECT_EQ(first.values, (QList<KvValue>{KvValue(QStringLiteral("RSSMRA80A01H501U")), KvValue(qint64(1))}));
}

// The leading number of a working text, as the engine reads a code or an amount: blanks and
// tabs dropped, then a sign, digits with a point, and an exponent after e or d.
TEST_F(BoundSql, TheLeadingNumberOfATextIsReadWhateverFollowsIt)
{
    const struct
    {
        const char *text;
        double number;
    } cases[] = {
        {"12", 12},       {" 1 2 ", 12},  {"\t4", 4},     {"-3.5e2", -350}, {"+.5", 0.5}, {"5.", 5},
        {"1e", 1},        {"2d3", 2000},  {"1.2.3", 1.2}, {"7kg", 7},       {".", 0},     {"-", 0},
        {"e5", 0},        {"A12", 0},     {"", 0},        {"12\u20ac", 12}, {"\u0661\u0662", 0},
    };
    for (const auto &test : cases)
        EXPECT_DOUBLE_EQ(Common::Val(QString::fromUtf8(test.text)), test.number) << test.text;
}

} // namespace
