#pragma once

#include "shared/system/NetPCs.h"

#include <QObject>
#include <QString>

struct NetResource;

// Finds the computers of the network that share disk folders, then looks in their shares
// (and one level below) for a file. Progress goes out through the signals and, when a
// log path is given, into a timestamped log file.
class NetScanner : public QObject
{
    Q_OBJECT

public:
    explicit NetScanner(QObject *parent = nullptr) : QObject(parent) {}

    NetPCs &NPCs() { return m_pcs; }
    int LastErrorNumber() const { return m_lastErrorNumber; }
    QString LastErrorDescription() const { return m_lastErrorDescription; }
    // Set only by a handler of RequestToAbort; it stays set.
    bool Abort() const { return m_abort; }

    // True when the scan ended or was aborted; False when an error stopped it.
    bool NetScan(const QString &DebugFileName);
    // The whole network, level by level: providers, computers, shares.
    bool NetScanAll(const QString &DebugFileName);
    // How many places hold the file.
    int FindFile(const QString &filename, const QString &DebugFileName);

signals:
    void StartScan();
    void StopScan();
    void FoundPC(const QString &PCName);
    void RequestToAbort(bool &Abort);
    void StartFileSearch(const QString &PCName);
    void FileSearchFound(const QString &PCName, const QString &Share);
    void StopFileSearch(const QString &PCName);

private:
    void EnumShares(const QString &computer);
    static bool FileExists(const QString &path);
    bool askAbort();

    NetPCs m_pcs;
    int m_lastErrorNumber = 0;
    QString m_lastErrorDescription;
    bool m_abort = false;
};
