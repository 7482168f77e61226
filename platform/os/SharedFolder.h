#pragma once

#include <QString>
#include <functional>

// The database folder that the workstations share. Every rule that keeps a firm's files
// sound when several workstations write them rests on the file system's locks; a network
// file system whose locks do not reach the other processes (some NFS and SMB mounts) lets
// two workstations write one database at once.
namespace SharedFolder {

enum class Locks {
    Local,         // a local file system: nothing to check
    Honoured,      // a lock held here was refused to another process
    NotHonoured,   // another process took the lock held here
    Unchecked      // the check could not be made
};

// On a network file system or a FUSE mount, by the folder's file system type.
bool isNetwork(const QString &folder);

// Holds a write lock on a check file made in the folder and has program, started with
// ProbeArgument and the file, try the same lock without waiting.
Locks checkLocks(const QString &folder, const QString &program);

// What the program's start asks: Local on a local file system, otherwise checkLocks with
// this program as the other process.
Locks locksOf(const QString &folder);
// Tests answer locksOf in place of the file system; an empty function brings it back.
void setLocksOf(std::function<Locks(const QString &folder)> answer);

// The other process's side: tries the lock of the check file and answers its exit code.
inline constexpr const char *ProbeArgument = "--verifica-blocchi";
inline constexpr int ProbeRefused = 10;
inline constexpr int ProbeTaken = 11;
inline constexpr int ProbeFailed = 12;
int probe(const QString &file);

} // namespace SharedFolder
