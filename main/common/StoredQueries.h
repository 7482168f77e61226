#pragma once

#include <QString>

namespace ModuloMain {

// Makes in the target database every view that the dictionary gives the logical
// database (dropping each first), on connections of its own. True when all were made;
// False at once, without a report, for a dictionary without QXQuery; any other failure
// is collected by the error reporter and stops the work.
bool ExecCreateQuery(const QString &logicalName, const QString &dictionaryConnection, const QString &targetConnection);

} // namespace ModuloMain
