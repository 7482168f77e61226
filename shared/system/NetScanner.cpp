#include "shared/system/NetScanner.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/NetworkEnumeration.h"
#include "platform/os/Windows1252.h"
#include "shared/system/SistemaOperativo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What the enumeration calls are offered, as the Windows calls were.
constexpr int kBufferBytes = 4096;

// Lines appended to the caller's log file; nothing at all without a path.
class ScanLog
{
public:
    explicit ScanLog(const QString &path) : m_file(path)
    {
        if (!path.isEmpty())
            m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    void write(const QString &message)
    {
        if (!m_file.isOpen())
            return;
        const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + message
                             + QStringLiteral("\r\n");
        m_file.write(Windows1252::encode(line));
        m_file.flush();
    }

private:
    QFile m_file;
};

void doEvents()
{
    Interaction::instance().doEvents();
}

// Every entry of an open enumeration, call after call until it has nothing more.
template <typename Each>
bool readAll(NetworkEnumeration &enumeration, Each each)
{
    int buffer = kBufferBytes;
    QList<NetResource> entries;
    while (true) {
        const int result = enumeration.next(buffer, entries);
        if (result == NetworkEnumeration::MoreData) {
            buffer *= 2;
            continue;
        }
        if (result != NetworkEnumeration::NoError)
            return true;
        for (const NetResource &entry : entries)
            if (!each(entry))
                return false;
    }
}

} // namespace

bool NetScanner::askAbort()
{
    emit RequestToAbort(m_abort);
    return m_abort;
}

bool NetScanner::NetScan(const QString &DebugFileName)
{
    SistemaOperativo system;
    system.Init();
    if (system.Famiglia98())
        return NetScanAll(DebugFileName);

    ScanLog log(DebugFileName);
    log.write(QStringLiteral(" - Inizio scansione della rete..."));
    emit StartScan();
    bool ended = true;
    try {
        NetworkEnumeration enumeration;
        const bool opened = enumeration.open(NetworkEnumeration::Context, NetworkEnumeration::Disk,
                                             NetworkEnumeration::Container, nullptr);
        askAbort();
        if (opened && !m_abort) {
            readAll(enumeration, [&](const NetResource &entry) {
                if (askAbort())
                    return false;
                const QString name = entry.remoteName.trimmed();
                if (!name.isEmpty() && entry.displayType == NetworkEnumeration::Server)
                    EnumShares(name);
                log.write(QStringLiteral(" - Trovato PC ") + name);
                if (!name.isEmpty())
                    emit FoundPC(name);
                doEvents();
                return true;
            });
        }
        enumeration.close();
        if (!m_abort) {
            m_lastErrorNumber = 0;
            m_lastErrorDescription.clear();
        }
    } catch (const KvError &error) {
        m_lastErrorNumber = error.number();
        m_lastErrorDescription = error.description();
        ended = false;
    } catch (const std::exception &error) {
        m_lastErrorNumber = ErrorNumbers::GenericMessage;
        m_lastErrorDescription = QString::fromLocal8Bit(error.what());
        ended = false;
    }
    emit StopScan();
    log.write(QStringLiteral(" - Scansione della rete terminata"));
    return ended;
}

void NetScanner::EnumShares(const QString &computer)
{
    NetResource server;
    server.scope = NetworkEnumeration::GlobalNet;
    server.type = NetworkEnumeration::Disk;
    server.displayType = NetworkEnumeration::Server;
    server.usage = NetworkEnumeration::Container;
    server.remoteName = computer;
    NetworkEnumeration enumeration;
    if (!enumeration.open(NetworkEnumeration::GlobalNet, NetworkEnumeration::Disk, NetworkEnumeration::AnyType, &server))
        return;
    readAll(enumeration, [&](const NetResource &entry) {
        if (entry.displayType == NetworkEnumeration::Share)
            m_pcs.Add(entry.remoteName.trimmed());
        return true;
    });
    enumeration.close();
}

bool NetScanner::NetScanAll(const QString &DebugFileName)
{
    ScanLog log(DebugFileName);
    log.write(QStringLiteral(" - Inizio scansione della rete..."));
    emit StartScan();
    bool ended = true;
    try {
        QList<NetResource> found;
        int index = 0;
        bool first = true;
        while (true) {
            doEvents();
            NetworkEnumeration enumeration;
            bool opened = false;
            if (first) {
                opened = enumeration.open(NetworkEnumeration::GlobalNet, NetworkEnumeration::Disk,
                                          NetworkEnumeration::AnyType, nullptr);
                first = false;
            } else {
                const NetResource parent = found.at(index++);
                if (parent.usage & NetworkEnumeration::Container)
                    opened = enumeration.open(NetworkEnumeration::GlobalNet, NetworkEnumeration::Disk,
                                              NetworkEnumeration::AnyType, &parent);
            }
            if (askAbort())
                break;
            if (opened) {
                readAll(enumeration, [&](const NetResource &entry) {
                    found.append(entry);
                    if (askAbort())
                        return false;
                    const QString name = entry.remoteName.trimmed();
                    if (entry.displayType == NetworkEnumeration::Share)
                        m_pcs.Add(name);
                    if (entry.displayType == NetworkEnumeration::Server && !name.isEmpty())
                        emit FoundPC(name);
                    log.write(QStringLiteral(" - Trovato PC ") + name);
                    doEvents();
                    return true;
                });
            }
            enumeration.close();
            if (m_abort)
                break;
            if (index >= found.size()) {
                m_lastErrorNumber = 0;
                m_lastErrorDescription.clear();
                break;
            }
        }
    } catch (const KvError &error) {
        m_lastErrorNumber = error.number();
        m_lastErrorDescription = error.description();
        ended = false;
    } catch (const std::exception &error) {
        m_lastErrorNumber = ErrorNumbers::GenericMessage;
        m_lastErrorDescription = QString::fromLocal8Bit(error.what());
        ended = false;
    }
    log.write(QStringLiteral(" - Scansione della rete terminata"));
    emit StopScan();
    return ended;
}

bool NetScanner::FileExists(const QString &path)
{
    QFile file(FileSystemObject::resolve(path));
    return !file.fileName().isEmpty() && QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
}

int NetScanner::FindFile(const QString &filename, const QString &DebugFileName)
{
    // Only a plain file name is looked for, never a path.
    if (filename.isEmpty() || filename.contains(QLatin1Char('/')) || filename.contains(QLatin1Char('\\'))
        || filename == QLatin1String("..") || filename == QLatin1String("."))
        return 0;
    ScanLog log(DebugFileName);
    log.write(QStringLiteral(" - Inizio ricerca del file '") + filename + QStringLiteral("'..."));
    int count = 0;
    for (const std::shared_ptr<NetPC> &pc : m_pcs) {
        emit StartFileSearch(pc->Name);
        pc->ResetSharesWithFile();
        for (const QString &share : pc->Shares) {
            if (askAbort())
                return 0;
            QString folder;
            try {
                folder = NetworkEnumeration::localPath(QStringLiteral("\\\\") + pc->Name + QLatin1Char('\\') + share);
            } catch (const KvError &) {
            }
            if (folder.isEmpty())
                continue;
            const QString root = QDir(folder).filePath(filename);
            if (FileExists(root)) {
                pc->SharesWithFile << share;
                ++count;
                emit FileSearchFound(pc->Name, share);
                log.write(QStringLiteral(" - Trovato file ") + QDir::toNativeSeparators(root));
            }
            QStringList subFolders;
            try {
                subFolders = FileSystemObject::SubFolders(folder);
            } catch (const KvError &) {
                continue;
            }
            for (const QString &sub : subFolders) {
                const QString path = QDir(sub).filePath(filename);
                if (!FileExists(path))
                    continue;
                const QString relative = share + QLatin1Char('\\') + QFileInfo(sub).fileName();
                pc->SharesWithFile << relative;
                ++count;
                emit FileSearchFound(pc->Name, relative);
                log.write(QStringLiteral(" - Trovato file ") + QDir::toNativeSeparators(path));
            }
        }
        emit StopFileSearch(pc->Name);
    }
    log.write(QStringLiteral(" - Ricerca del file '") + filename + QStringLiteral("' terminata"));
    return count;
}
