#pragma once

// The peak memory of each process of a helper program that this process starts, and of the
// processes that helper starts, read from /proc while they run. The kernel's figure for
// children (getrusage) is no use here: a child is a copy of this process until it runs its
// own program, and the copy's size is what the kernel keeps as the child's peak (a benchmark
// that held 2.5 GB showed them as its converter's).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

class HelperPeaks
{
public:
    // The helper by its program's file name.
    explicit HelperPeaks(const QString &helper)
        : m_helper(helper), m_thread([this] {
              while (m_running) {
                  sample();
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }

    ~HelperPeaks()
    {
        m_running = false;
        m_thread.join();
    }

    HelperPeaks(const HelperPeaks &) = delete;
    HelperPeaks &operator=(const HelperPeaks &) = delete;

    // The largest peak, in MB, of a process of each program (by its file name: the helper's
    // and those it starts) since the last call; the peaks are forgotten.
    QHash<QString, double> take()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        QHash<QString, double> peaks;
        peaks.swap(m_peaks);
        return peaks;
    }

private:
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static qint64 parentOf(qint64 pid)
    {
        const QByteArray stat = read(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype close = stat.lastIndexOf(')');
        return close < 0 ? 0 : stat.mid(close + 2).split(' ').value(1).toLongLong();
    }

    static QString programOf(qint64 pid)
    {
        return QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath()).fileName();
    }

    // Every process of the helper below this one, and those below them.
    void sample()
    {
        const qint64 self = QCoreApplication::applicationPid();
        QHash<qint64, qint64> parents;
        QSet<qint64> helpers;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &entry : entries)
            if (const qint64 pid = entry.toLongLong(); pid > 0) {
                parents.insert(pid, parentOf(pid));
                if (programOf(pid) == m_helper)
                    helpers.insert(pid);
            }
        for (auto process = parents.cbegin(); process != parents.cend(); ++process) {
            bool ofHelper = false;
            qint64 above = process.key();
            for (int depth = 0; above > 1 && above != self && depth < 32; ++depth) {
                ofHelper = ofHelper || helpers.contains(above);
                above = parents.value(above, 0);
            }
            if (!ofHelper || above != self)
                continue;
            for (const QByteArray &line : read(QStringLiteral("/proc/%1/status").arg(process.key())).split('\n'))
                if (line.startsWith("VmHWM:")) {
                    const double mb = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    double &peak = m_peaks[programOf(process.key())];
                    peak = std::max(peak, mb);
                }
        }
    }

    const QString m_helper;
    std::atomic<bool> m_running{true};
    std::mutex m_mutex;
    QHash<QString, double> m_peaks;
    std::thread m_thread;
};
