#include "platform/common/SqlDialect.h"
#include "platform/data/Field.h"

KvValue SqlDialect::FieldValue(const Field &field) const
{
    const KvValue value = field.value();
    if (value.hasValue())
        return value;
    if (!field.isDeclared())
        return KvValue();
    switch (field.type()) {
    case Field::SmallInt: case Field::Integer: case Field::Double: case 6: case Field::Boolean: case Field::TinyInt:
        return KvValue(0);
    default:
        return KvValue(QString());
    }
}

QString SqlDialect::IIfExpression(const QString &condition, const QString &thenPart, const QString &elsePart) const
{
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(condition, thenPart, elsePart);
}

QString SqlDialect::DateCondition(const QString &expression) const
{
    // Dates are stored as yyyymmdd texts already.
    return expression;
}

QString SqlDialect::Quote(const QString &text) const
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}
