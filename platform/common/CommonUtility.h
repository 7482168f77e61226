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
    // The one rule for a year typed with two digits: 30 to 99 are 1930 to 1999,
    // 00 to 29 are 2000 to 2029.
    static int CompleteYear(int twoDigitYear);
};
