#pragma once

#include <QString>
#include <fcntl.h>

// The registers of who is connected (the databases' ".ldb", the folder's sessions): a file
// of fixed-size lines, each held by a lock on its range for as long as its holder is there.
// The locks belong to the open file, so other processes, and other open files of this one, see them.
namespace LockedLines {

inline constexpr int LineSize = 128;

// Without waiting: True when the lock of that type (F_RDLCK, F_WRLCK, F_UNLCK) is set.
bool set(int fd, int line, short type);
// The lock another open file holds that would stop one of that type here; F_UNLCK for none.
short heldElsewhere(int fd, int line, short type);
// The text as a whole line (cut to fit, blanks after it); False when it could not be written.
bool write(int fd, int line, const QString &text);
QString read(int fd, int line);

} // namespace LockedLines
