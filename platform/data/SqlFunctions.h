#pragma once

struct sqlite3;

// The SQL functions and the NOCASE collation that every connection of the suite
// gets. Call right after opening, before any statement is prepared: a collation
// cannot be replaced while statements are running.
namespace SqlFunctions {

void registerAll(sqlite3 *db);

}
