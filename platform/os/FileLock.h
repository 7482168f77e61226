#pragma once

#include <QString>

// A write lock on a whole file, of the kind the database files are locked with: it belongs
// to this open file (not to the process, nor to the thread), other processes see it, and it
// goes when released, when the object is destroyed or when the process ends, however it ends.
class FileLock
{
public:
    enum Result { Taken, Busy, Failed };

    // The file is made when it is missing.
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Without waiting: Busy when another open file holds it.
    Result tryLock();
    void release();
    // Why the last tryLock failed.
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};
