#pragma once

#include <QString>
#include <QStringList>

// What a start may never find in a database folder after it repaired it: a section of
// studio.ini without its four keys or its two databases, a firm folder no section names,
// a creation mark or the list's lock left behind. Empty when there is nothing.
QStringList firmListFaults(const QString &database);

// A program killed between making a lock file and writing who it is leaves it empty, and no
// start may take it for stale before it is two seconds old (a live program fills its own at
// once): waits until every empty lock of the folder is that old, so that a start removes it.
void waitForEmptyLocks(const QString &database);
