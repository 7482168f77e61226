#pragma once

// What the grid benchmarks measure around a grid: the process's memory, and another
// workstation committing one row every 5 ms on the same files, with the longest commit it waited.

#include "benchmarks/BareFirm.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// Resident memory of the process ("VmRSS:"), or its peak since the last reset ("VmHWM:"), in MB.
inline double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The other workstation: row is one statement, ? its number; cleanup removes what it wrote.
class Writer
{
public:
    Writer(const QString &folder, const char *row, QByteArray cleanup = {})
        : m_thread([this, folder, row, cleanup] {
              sqlite3 *db = openBare(folder);
              sqlite3_busy_timeout(db, 60000);
              // What is timed is the wait for the files, not the disk's.
              exec(db, "PRAGMA main.synchronous=OFF");
              exec(db, "PRAGMA regarch.synchronous=OFF");
              for (int number = 1; m_running; ++number) {
                  QElapsedTimer timer;
                  timer.start();
                  exec(db, "BEGIN IMMEDIATE");
                  exec(db, QByteArray(row).replace("?", QByteArray::number(number)).constData());
                  exec(db, "COMMIT");
                  m_longest = std::max(m_longest.load(), timer.nsecsElapsed() / 1e6);
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
              if (cleanup.isEmpty()) {
                  exec(db, "DELETE FROM regarch.regarchPrestazioni WHERE Descrizione = 'SCRITTORE'");
                  exec(db, "DELETE FROM Soggetto WHERE Denominazione = 'SCRITTORE'");
              } else {
                  exec(db, cleanup.constData());
              }
              sqlite3_close(db);
          })
    {
        // The writer is under way before what is measured begins.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        m_longest = 0;
    }
    ~Writer() { stop(); }
    // Stops the writer; the longest commit it waited, in ms.
    double stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        return m_longest;
    }

private:
    std::atomic<bool> m_running{true};
    std::atomic<double> m_longest{0};
    std::thread m_thread;
};
