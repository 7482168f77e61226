#pragma once

#include <QByteArray>
#include <QString>

// Documents the operator keeps (letters, exports, printouts saved to a folder) are written
// under a temporary name beside their final one and take that name only once complete:
// an interrupted or failed writing leaves the earlier document whole, and never half a
// document under the final name.
namespace SavedFile {

// False, with the reason in error, when the document could not be written whole.
bool write(const QString &path, const QByteArray &content, QString *error = nullptr);
bool copy(const QString &from, const QString &to, QString *error = nullptr);
// As write, but a file already under that name is never replaced, whoever wrote it: then
// False with taken set and nothing written. The document is written beside its place under
// a name of this run of kind TemporaryKind (ProcessFiles): a caller that notes the folder
// (ProcessFiles::noteFolder) has what a kill left there removed by the next start.
inline const QString TemporaryKind = QStringLiteral("documento");
bool writeNew(const QString &path, const QByteArray &content, bool &taken, QString *error = nullptr);

} // namespace SavedFile
