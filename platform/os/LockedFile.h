#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Files that several programs and workstations rewrite (the settings file, the firm list,
// the registry store): the change runs under a lock file that they all respect, and the
// new content replaces the old through a temporary copy and a rename, so that a reader
// never sees half a file and no change made meanwhile is lost.
namespace LockedFile {

// change receives the current content (empty for a missing file) and answers whether it
// changed it. False when the lock cannot be had or the file cannot be written.
bool rewrite(const QString &path, const std::function<bool(QByteArray &content)> &change);
// Removes the lock file a program that died during a rewrite left, when it is plainly stale
// (its program gone on this workstation, or older than any rewrite); one in use stays.
void removeStale(const QString &path);

} // namespace LockedFile
