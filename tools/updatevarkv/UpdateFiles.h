#pragma once

#include <QString>

class KvError;

// What the update program's parts share about paths and failures.
namespace UpdateVarKV::UpdateFiles {

// The path with one separator at its end ("\" or "/" already there is kept).
QString withSeparator(const QString &path);
// The entry of the folder with that name, found without regard to case; the name as
// spelt here when there is none.
QString entry(const QString &folder, const QString &name);
// The text without the blanks at its ends; line breaks and tabs stay.
QString trimBlanks(const QString &text);
// A failure as the logs and messages show it: description + " (" + number + ")".
QString errorText(const KvError &error);

} // namespace UpdateVarKV::UpdateFiles
