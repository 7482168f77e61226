#pragma once

#include <QString>
#include <QStringList>

// A computer of the network with its disk shares.
class NetPC
{
public:
    QString Name;
    QStringList Shares;
    // Where the last file search found the file: "share" or "share\sub-folder".
    QStringList SharesWithFile;

    void ResetSharesWithFile() { SharesWithFile.clear(); }
};
