#pragma once

#include <QString>

namespace KVUpgrade {

// The upgrade log: one line a call, appended to TuttiPercorsi.Log + the log file name.
// Lines written before the log folder is known wait and go first into the file.
namespace GestioneLOG {

void ScriviLog(const QString &line);
// A heading between two empty lines.
void ScriviTitolo(const QString &title);
// Writes the lines that waited for the log folder, now known.
void Apri();
// The log's full path; "" before the log folder is known.
QString percorso();
// Opens the log in the desktop's text editor, without waiting.
void MostraLog();
// Forgets the waiting lines (a fresh start).
void azzera();

} // namespace GestioneLOG

} // namespace KVUpgrade
