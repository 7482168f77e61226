#pragma once

#include <QString>

// Date texts: stored as yyyymmdd, shown as dd/mm/yyyy.
class CommonUtility
{
public:
    // yyyymmdd -> dd/mm/yyyy; blank -> ""; any other text comes back unchanged.
    QString DateToDisplay(const QString &stored) const;
    // d/m/yyyy, dd/mm/yyyy, dd/mm/yy or 8 digits (yyyymmdd, else ddmmyyyy) -> yyyymmdd;
    // "" for a blank or invalid date.
    QString DateToStorage(const QString &shown) const;
    // The one rule for a year typed with two digits: 20yy when that year is not after the
    // current one, else 19yy.
    static int CompleteYear(int twoDigitYear);
};
