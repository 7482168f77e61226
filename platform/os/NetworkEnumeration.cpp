#include "platform/os/NetworkEnumeration.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kProvider = QStringLiteral("File system di rete");

QString &mountTable()
{
    static QString path = QStringLiteral("/proc/self/mounts");
    return path;
}

bool isNetworkType(const QString &type)
{
    static const QSet<QString> types{QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("smbfs"),
                                     QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("sshfs"),
                                     QStringLiteral("fuse.sshfs")};
    return types.contains(type);
}

// The mount table writes blanks and other special characters as octal escapes.
QString unescape(const QString &field)
{
    QString text;
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                text += QChar(code);
                i += 3;
                continue;
            }
        }
        text += field.at(i);
    }
    return text;
}

// "//host/share/sub", "host:/export/dir", "user@host:dir", "[::1]:/export".
bool parseSource(const QString &source, const QString &type, QString *host, QString *share)
{
    QString text = source;
    if (type.startsWith(QLatin1String("smb")) || type == QLatin1String("cifs")) {
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            return false;
        *host = parts.first();
        *share = parts.mid(1).join(QLatin1Char('/'));
        return true;
    }
    int colon;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        colon = text.indexOf(QLatin1Char(':'), close);
        *host = text.mid(1, close - 1);
    } else {
        colon = text.indexOf(QLatin1Char(':'));
        *host = text.left(colon);
    }
    if (colon < 0)
        return false;
    const int at = host->lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        *host = host->mid(at + 1);
    *share = text.mid(colon + 1);
    while (share->startsWith(QLatin1Char('/')))
        share->remove(0, 1);
    while (share->endsWith(QLatin1Char('/')))
        share->chop(1);
    if (share->isEmpty())
        *share = QStringLiteral("~");
    return !host->isEmpty();
}

int sizeOf(const NetResource &entry)
{
    int size = 32;
    for (const QString *text : {&entry.localName, &entry.remoteName, &entry.comment, &entry.provider})
        size += static_cast<int>(text->toLocal8Bit().size()) + 1;
    return size;
}

QString hostOfServer(const QString &remoteName)
{
    QString name = remoteName;
    while (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    return name;
}

NetResource serverRecord(const QString &host)
{
    return {NetworkEnumeration::GlobalNet, NetworkEnumeration::Disk, NetworkEnumeration::Server,
            NetworkEnumeration::Container, QString(), QStringLiteral("\\\\") + host, QString(), kProvider};
}

} // namespace

QString NetworkShare::unc() const
{
    return QStringLiteral("\\\\") + host + QLatin1Char('\\') + share;
}

void NetworkEnumeration::setMountTable(const QString &file)
{
    mountTable() = file;
}

QList<NetworkShare> NetworkEnumeration::shares()
{
    QFile table(mountTable());
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        throw KvError(ErrorNumbers::FileNotFound,
                      QStringLiteral("Impossibile leggere l'elenco dei file system montati: ") + mountTable(),
                      QStringLiteral("NetworkEnumeration"));
    QList<NetworkShare> found;
    for (const QByteArray &raw : table.readAll().split('\n')) {
        const QStringList fields = QString::fromLocal8Bit(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 3 || !isNetworkType(fields.at(2)))
            continue;
        NetworkShare share;
        share.type = fields.at(2);
        const QFileInfo mount(unescape(fields.at(1)));
        share.mountPath = mount.exists() ? mount.canonicalFilePath() : QDir::cleanPath(mount.absoluteFilePath());
        if (!parseSource(unescape(fields.at(0)), share.type, &share.host, &share.share))
            continue;
        bool known = false;
        for (const NetworkShare &other : found)
            known = known || (other.host.compare(share.host, Qt::CaseInsensitive) == 0
                              && other.share.compare(share.share, Qt::CaseInsensitive) == 0);
        if (!known)
            found.append(share);
    }
    return found;
}

std::optional<NetworkShare> NetworkEnumeration::shareOf(const QString &path)
{
    QString local = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(local);
    local = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    std::optional<NetworkShare> best;
    for (const NetworkShare &share : shares()) {
        const QString mount = share.mountPath;
        const bool inside = local == mount || local.startsWith(mount.endsWith(QLatin1Char('/')) ? mount : mount + QLatin1Char('/'));
        if (inside && (!best || mount.size() > best->mountPath.size()))
            best = share;
    }
    return best;
}

QString NetworkEnumeration::localPath(const QString &unc)
{
    const QStringList parts = QString(unc).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return QString();
    // The share itself may hold "/" (an exported path), so the longest match wins.
    const QString rest = QString(unc).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), 3);
    std::optional<NetworkShare> best;
    for (const NetworkShare &share : shares()) {
        if (share.host.compare(parts.first(), Qt::CaseInsensitive) != 0)
            continue;
        const bool match = rest.compare(share.share, Qt::CaseInsensitive) == 0
                           || rest.startsWith(share.share + QLatin1Char('/'), Qt::CaseInsensitive);
        if (match && (!best || share.share.size() > best->share.size()))
            best = share;
    }
    if (!best)
        return QString();
    const QString below = rest.mid(best->share.size());
    return QDir::toNativeSeparators(best->mountPath + below);
}

bool NetworkEnumeration::open(int scope, int, int, const NetResource *parent)
{
    m_entries.clear();
    m_position = 0;
    m_open = false;
    const QList<NetworkShare> mounted = shares();
    auto addServers = [&] {
        QStringList hosts;
        for (const NetworkShare &share : mounted)
            if (!hosts.contains(share.host, Qt::CaseInsensitive))
                hosts << share.host;
        for (const QString &host : hosts)
            m_entries.append(serverRecord(host));
    };
    if (!parent) {
        if (scope == Context)
            addServers();
        else
            m_entries.append({GlobalNet, Disk, Network, Container, QString(), kProvider, QString(), kProvider});
    } else if (parent->displayType == Network) {
        addServers();
    } else if (parent->displayType == Server) {
        const QString host = hostOfServer(parent->remoteName);
        for (const NetworkShare &share : mounted)
            if (share.host.compare(host, Qt::CaseInsensitive) == 0)
                m_entries.append({GlobalNet, Disk, Share, Connectable, share.mountPath, share.unc(), share.type, kProvider});
    } else {
        return false;
    }
    m_open = true;
    return true;
}

int NetworkEnumeration::next(int bufferBytes, QList<NetResource> &entries)
{
    entries.clear();
    if (!m_open)
        return InvalidParameter;
    if (m_position >= m_entries.size())
        return NoMoreItems;
    int used = 0;
    while (m_position < m_entries.size()) {
        const int size = sizeOf(m_entries.at(m_position));
        if (used + size > bufferBytes)
            break;
        used += size;
        entries.append(m_entries.at(m_position++));
    }
    return entries.isEmpty() ? MoreData : NoError;
}

void NetworkEnumeration::close()
{
    m_entries.clear();
    m_open = false;
}
