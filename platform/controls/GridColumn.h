#pragma once

#include "platform/data/KvValue.h"

#include <QString>
#include <QVector>

// An entry of a column's value list: the stored value (compared as trimmed text),
// the text shown for it and an optional picture file.
struct GridValueItem
{
    QString value;
    QString text;
    QString picture;
};

// How the data grid shows one column; the navigator fills it from the grid class's fields.
struct GridColumn
{
    // Type codes: text by type when there is no value list to translate.
    enum Type { FromData = 0, Text = 1, WholeNumber = 2, Amount = 3, Date = 4 };
    // The grid's own alignment codes (a field list's 1 centre and 2 right are swapped here).
    enum Alignment { Left = 0, Right = 1, Centre = 2 };
    enum Presentation { Normal = 0, CheckBox = 4 };

    QString caption;
    // The query column shown, matched without regard to case; empty for an unbound
    // column, whose values come from UnboundColumnFetch.
    QString dataField;
    // Twips; 0 or less hides the column, which still counts in positions.
    double width = 1440;
    int type = FromData;
    int alignment = Left;
    int presentation = Normal;
    QVector<GridValueItem> valueItems;
    // With a value list: show the item's text instead of the stored value.
    bool translate = false;
    // With a value list: a value the list lacks is shown as it is (true) or empty.
    bool showUnlisted = true;

    // The list's entry for a stored value; null when none.
    const GridValueItem *item(const KvValue &value) const;
    // What a cell shows for a stored value: the item's text when translating, nothing
    // when the item's picture takes its place, else the value in the type's picture.
    QString text(const KvValue &value) const;
    // The picture file a cell shows instead of text; "" when none.
    QString picture(const KvValue &value) const;
};
