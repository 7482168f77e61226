#include "platform/controls/GridColumn.h"
#include "platform/data/Format.h"

namespace {

QString typedText(const KvValue &value, int type)
{
    switch (type) {
    case GridColumn::Date:
        return Format::apply(value.variant(), QStringLiteral("dd/mm/yyyy"));
    case GridColumn::Amount:
        return Format::apply(value.variant(), QStringLiteral("#,##0.00"));
    case GridColumn::WholeNumber:
        return Format::apply(value.variant(), QStringLiteral("0"));
    default:
        return Format::apply(value.variant(), QString());
    }
}

} // namespace

const GridValueItem *GridColumn::item(const KvValue &value) const
{
    const QString stored = value.toString().trimmed();
    for (const GridValueItem &entry : valueItems)
        if (entry.value.trimmed() == stored)
            return &entry;
    return nullptr;
}

QString GridColumn::text(const KvValue &value) const
{
    if (valueItems.isEmpty())
        return typedText(value, type);
    const GridValueItem *entry = item(value);
    if (!entry)
        return showUnlisted ? typedText(value, type) : QString();
    if (translate)
        return entry->text;
    return entry->picture.isEmpty() ? typedText(value, type) : QString();
}

QString GridColumn::picture(const KvValue &value) const
{
    if (translate || valueItems.isEmpty())
        return QString();
    const GridValueItem *entry = item(value);
    return entry ? entry->picture : QString();
}
