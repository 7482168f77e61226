#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// A program that is running holds a lock file named after it in the temporary folder for
// as long as it runs; another program asks whether that lock is held. A lock left behind
// by a program that died does not count.
class RunningInstance
{
public:
    // Holds the lock of the name; held() is False when another process holds it already.
    explicit RunningInstance(const QString &name);
    bool held() const { return m_held; }

    // Is a live process holding the lock of the name? Names match without regard to case.
    static bool isRunning(const QString &name);

    // Where the locks lie (the temporary folder unless set).
    static void setFolder(const QString &folder);

private:
    static QString lockFile(const QString &name);

    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
