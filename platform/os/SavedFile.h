#pragma once

#include <QByteArray>
#include <QString>

// Documents the operator keeps (letters, exports, printouts saved to a folder) are written
// under a temporary name beside their final one and take that name only once complete:
// an interrupted or failed writing leaves the earlier document whole, and never half a
// document under the final name.
namespace SavedFile {

// Every document is written beside its place under a name of this run of kind TemporaryKind
// (ProcessFiles), which only a kill leaves behind.
inline const QString TemporaryKind = QStringLiteral("documento");

// False, with the reason in error, when the document could not be written whole.
bool write(const QString &path, const QByteArray &content, QString *error = nullptr);
bool copy(const QString &from, const QString &to, QString *error = nullptr);
// As write, but a file already under that name is never replaced, whoever wrote it: then
// False with taken set and nothing written. A caller that notes the folder
// (ProcessFiles::noteFolder) has what a kill left there removed by the next start.
bool writeNew(const QString &path, const QByteArray &content, bool &taken, QString *error = nullptr);

// Removes from the folder the temporaries that runs of this workstation which are gone left
// there, and any of a day ago or more, whoever made it; one of a write going on stays.
void removeAbandoned(const QString &folder);

} // namespace SavedFile
