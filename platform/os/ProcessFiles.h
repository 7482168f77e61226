#pragma once

#include <QString>

#include <memory>

class QDateTime;
class QTemporaryDir;

// Work files and folders that belong to one run of a program carry in their name the
// run's process id, the moment the process started and the workstation
// ("lettere-1234.98765@postazione1-a1B2c3"), so that a later start removes those of runs
// that died (also when a new process took the id again) and leaves alone those of runs
// still going and those of other workstations (a temporary folder may lie on a share).
namespace ProcessFiles {

// "<prefix>-<pid>.<start>@<workstation>-": the start of a name of this run.
QString prefix(const QString &kind);
// "<pid>.<start>": the run's own part of the names, for names of other shapes.
QString runId();
// The kinds of the work folders of the office helpers, the converter to PDF and the writer:
// each run's folder, in the system's temporary folder, holds its office's profile and the
// office's own temporary files.
inline const QString ConverterWork = QStringLiteral("qxprintertopdf");
inline const QString WriterWork = QStringLiteral("qxwordproc");
// Makes the work folder of this run of an office helper of that kind and points TMPDIR into
// it, for the office it starts; null when it cannot be made.
std::unique_ptr<QTemporaryDir> officeWork(const QString &kind);
// True while a process of that id runs on this workstation; with the moment it started
// (as runId gives it), only while that very process runs.
bool running(qint64 pid, const QString &start = QString());
// True while a process of that id runs that had started by the moment given: one that
// started later is not the run that wrote a file at that moment, for names of the pid alone.
bool runningSince(qint64 pid, const QDateTime &moment);
// True while the run whose runId is given is still going (an id without its start is
// judged by the pid alone).
bool runRunning(const QString &runId);
// Records, in the work folder of this run, another folder where the run writes files
// named by prefix() (documents written under a temporary name beside their place): when
// the run dies, removeAbandoned removes them there too, with its work folder.
bool noteFolder(const QString &workFolder, const QString &folder);
// Removes from the folder the files and folders named by prefix() for kind whose run is
// gone; a folder only inside folder, a link as a link. With a maximum age, also those of any
// workstation that are older. Answers how many.
int removeAbandoned(const QString &folder, const QString &kind, qint64 maximumAgeSeconds = 0);

} // namespace ProcessFiles
