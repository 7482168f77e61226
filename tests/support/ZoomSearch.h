#pragma once

#include <QString>
#include <QStringList>

class ZoomWindow;

// The next list windows are answered as an operator would: shown, the text typed into the
// search box, then closed without a pick. The rows of the last list and what is wrong with
// the headings of every list are kept.
class ZoomSearch
{
public:
    explicit ZoomSearch(const QString &typed = QString());
    ~ZoomSearch();
    ZoomSearch(const ZoomSearch &) = delete;
    ZoomSearch &operator=(const ZoomSearch &) = delete;

    // The shown cells of a row, in the order shown, joined by "|".
    static QStringList rows(ZoomWindow &window);
    // A heading that is its column's identifier ("idSoggetto", "CodiceFiscale"), a heading
    // cut by its column, and columns together wider than a list that could hold them.
    static QStringList headingFaults(ZoomWindow &window);

    QString typed;
    int shown = 0;
    QStringList listed;
    QStringList faults;
};
