#pragma once

#include <QString>

// The database a creator makes: Path/Name.mdb.
struct DatabaseDefinition
{
    QString name;    // file name without extension
    int kind = 1;
    QString path;    // the folder
};
