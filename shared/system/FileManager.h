#pragma once

#include "platform/os/FileVersionInfo.h"

#include <QString>

class QWidget;

// File and folder helpers of the suite.
namespace FileManager {

// The folder the user chose; "" when cancelled. With requireFile, OK is allowed only on a
// folder that holds fileName (any folder when it is empty). With appendSeparator the
// path ends with the separator.
QString SfogliaCartella(QWidget *owner, const QString &title, bool appendSeparator, bool requireFile,
                        const QString &fileName, const QString &startFolder = QString());
// The folder dialog's test: may OK be pressed on this folder while fileName is wanted?
bool BrowseCallbackProc(const QString &folder, const QString &fileName);
// A file or a folder; a path ending with a separator names neither.
bool FileEsiste(const QString &path);
// "major.minor.revision", each of at least two digits; "" without version information.
QString VersioneFile(const QString &path);
QString TestoVersione(const FileVersion &version);
bool IsDriveDiRete(const QString &folder);

} // namespace FileManager
