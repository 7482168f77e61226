#pragma once

#include <QList>
#include <QString>
#include <optional>

// One record of the network's resources, as the Windows enumeration gives them.
struct NetResource
{
    int scope = 0;
    int type = 0;
    int displayType = 0;
    int usage = 0;
    QString localName;
    QString remoteName;
    QString comment;
    QString provider;
};

// A network share mounted on this workstation.
struct NetworkShare
{
    QString host;
    QString share;       // the exported path without its leading "/"
    QString mountPath;   // where it is reached locally
    QString type;        // the file system: cifs, nfs4, fuse.sshfs ...
    // "\\host\share"
    QString unc() const;
};

// The Windows network enumeration over the network file systems mounted here: the
// computers are the hosts the mounts come from, their disk shares the mounts. An
// enumeration answers its entries in slices that fit the caller's buffer.
class NetworkEnumeration
{
public:
    enum Scope { Connected = 1, GlobalNet = 2, Remembered = 3, Context = 5 };
    enum Type { AnyType = 0, Disk = 1, Print = 2 };
    enum Display { Generic = 0, Domain = 1, Server = 2, Share = 3, Network = 6 };
    enum Usage { Connectable = 1, Container = 2 };
    enum Result { NoError = 0, InvalidParameter = 87, MoreData = 234, NoMoreItems = 259 };

    // Context: the computers; GlobalNet without parent: the provider; a provider parent:
    // the computers; a computer parent: its shares. False for any other parent. An
    // unreadable mount table throws.
    bool open(int scope, int type, int usage, const NetResource *parent);
    // As many entries as fit in bufferBytes (each counts its fixed part and its texts);
    // NoMoreItems once everything was given, MoreData when not even one fits.
    int next(int bufferBytes, QList<NetResource> &entries);
    void close();

    // The network mounts, in the order of the mount table.
    static QList<NetworkShare> shares();
    // The share a local path lies on.
    static std::optional<NetworkShare> shareOf(const QString &path);
    // The local path of "\\host\share[\rest]"; "" when that share is not mounted.
    static QString localPath(const QString &unc);

    // The mount table read ("/proc/self/mounts" unless set).
    static void setMountTable(const QString &file);

private:
    QList<NetResource> m_entries;
    int m_position = 0;
    bool m_open = false;
};
