#pragma once

#include <QString>

// What opening one of the firm's databases needs.
struct DatabaseInfo
{
    QString name;    // "Kestrova", "Regarch", or a file name without ".mdb"
    int kind = 1;    // 1 = the SQLite driver
    QString alias;
    QString path;    // the database file
};
