#pragma once

#include <QString>
#include <QStringList>

// What a start may never find in a database folder after it repaired it: a section of
// studio.ini without its four keys or its two databases, a firm folder no section names,
// a creation mark or the list's lock left behind. Empty when there is nothing.
QStringList firmListFaults(const QString &database);
