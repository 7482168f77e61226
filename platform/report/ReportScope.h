#pragma once

#include "platform/data/KvValue.h"

#include <QString>
#include <QVector>
#include <functional>

// What the expressions of one report read while it renders: the current record,
// the page being filled and the columns of the record source.
struct ReportScope
{
    QVector<KvValue> row;
    // Changes whenever a record becomes current, so that the fields evaluate again.
    quint64 serial = 0;
    int page = 0;
    // True while a group header is printed again at the top of a page its group runs on to.
    bool continued = false;
    bool rendering = false;
    // Position of a column by name, without regard to case; -1 when the source has none.
    std::function<int(const QString &name)> columnOf;
};
