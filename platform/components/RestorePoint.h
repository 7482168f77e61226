#pragma once

#include <QDateTime>
#include <QString>

// What a restore point says of itself.
struct RestorePoint
{
    enum Kinds { Manual = 0, Automatic = 1 };

    QDateTime DateTime;
    // "<general database version> ; <archive database version>"
    QString Version;
    QString Description;
    int Kind = Manual;
    QString FirmCode;
};
