#include "platform/os/SharedFolder.h"
#include "platform/os/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <sys/vfs.h>

namespace SharedFolder {

namespace {

std::function<Locks(const QString &)> &answerOverride()
{
    static std::function<Locks(const QString &)> answer;
    return answer;
}

// File system types (statfs f_type) whose files other machines reach too.
constexpr unsigned long kNetworkTypes[] = {
    0x6969,       // NFS
    0x517B,       // SMB
    0xFF534D42,   // CIFS
    0xFE534D42,   // SMB2
    0x65735546,   // FUSE (sshfs, network mounts in user space)
    0x01021997,   // 9P
    0x00C36400,   // Ceph
    0x5346414F,   // AFS
    0x6B414653,   // kAFS
    0x73757245,   // Coda
    0x564C,       // NCP
    0x0BD00BD0,   // Lustre
    0x01161970,   // GFS2
    0x7461636F,   // OCFS2
};

} // namespace

bool isNetwork(const QString &folder)
{
    struct statfs info = {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    const auto type = static_cast<unsigned long>(static_cast<unsigned int>(info.f_type));
    for (const unsigned long network : kNetworkTypes)
        if (type == network)
            return true;
    return false;
}

Locks checkLocks(const QString &folder, const QString &program)
{
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".kestrova-blocchi-XXXXXX")));
    if (!file.open())
        return Locks::Unchecked;
    FileLock lock(file.fileName());
    if (lock.tryLock() != FileLock::Taken)
        return Locks::Unchecked;
    QProcess other;
    other.start(program, {QString::fromLatin1(ProbeArgument), file.fileName()});
    // A fraction of a second where locks work; a share that stalls is not waited for long.
    if (!other.waitForFinished(15000)) {
        other.kill();
        other.waitForFinished();
        return Locks::Unchecked;
    }
    if (other.exitStatus() != QProcess::NormalExit)
        return Locks::Unchecked;
    switch (other.exitCode()) {
    case ProbeRefused: return Locks::Honoured;
    case ProbeTaken: return Locks::NotHonoured;
    default: return Locks::Unchecked;
    }
}

Locks locksOf(const QString &folder)
{
    if (answerOverride())
        return answerOverride()(folder);
    if (!isNetwork(folder))
        return Locks::Local;
    return checkLocks(folder, QCoreApplication::applicationFilePath());
}

void setLocksOf(std::function<Locks(const QString &folder)> answer)
{
    answerOverride() = std::move(answer);
}

int probe(const QString &file)
{
    // A check file this process cannot see is no answer (the lock would make it anew).
    if (!QFileInfo(file).isFile())
        return ProbeFailed;
    FileLock lock(file);
    switch (lock.tryLock()) {
    case FileLock::Busy: return ProbeRefused;
    case FileLock::Taken: return ProbeTaken;
    default: return ProbeFailed;
    }
}

} // namespace SharedFolder
