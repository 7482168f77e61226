#pragma once

#include <QString>

struct sqlite3;

// The SQL functions and the NOCASE collation that every connection of the suite
// gets. Call right after opening, before any statement is prepared: a collation
// cannot be replaced while statements are running.
namespace SqlFunctions {

void registerAll(sqlite3 *db);
// A text as searches compare it: accents dropped and case folded, so that "liberta"
// finds "Libertà". The SQL function SearchFold(text) gives the same.
QString searchFold(const QString &text);

}
