#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/NetworkEnumeration.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A mount table whose network mounts are folders of the test.
class Mounts
{
public:
    explicit Mounts(const QStringList &lines)
    {
        QFile table(m_folder.file(QStringLiteral("mounts")));
        table.open(QIODevice::WriteOnly);
        for (QString line : lines)
            table.write(line.replace(QStringLiteral("%T"), m_folder.path()).toUtf8() + '\n');
        NetworkEnumeration::setMountTable(table.fileName());
    }
    ~Mounts() { NetworkEnumeration::setMountTable(QStringLiteral("/proc/self/mounts")); }
    QString path(const QString &relative) const
    {
        QDir().mkpath(m_folder.file(relative));
        return QDir(m_folder.file(relative)).canonicalPath();
    }

private:
    TempFolder m_folder;
};

TEST(NetworkEnumeration, TheMountedNetworkFileSystemsAreTheShares)
{
    Mounts mounts({"/dev/sda1 / ext4 rw 0 0",
                   "//PC1/Dati %T/pc1 cifs rw,vers=3.0 0 0",
                   "//pc1/dati %T/doppio cifs rw 0 0",
                   "server.studio:/srv/kestrova %T/nfs nfs4 rw 0 0",
                   "mario@portatile:documenti %T/con\\040spazio fuse.sshfs rw 0 0",
                   "tmpfs /tmp tmpfs rw 0 0"});
    const QString pc1 = mounts.path(QStringLiteral("pc1"));
    const QString nfs = mounts.path(QStringLiteral("nfs"));
    const QString spaced = mounts.path(QStringLiteral("con spazio"));

    const QList<NetworkShare> shares = NetworkEnumeration::shares();
    ASSERT_EQ(shares.size(), 3) << "local file systems are left out, a share mounted twice counts once";
    EXPECT_EQ(shares.at(0).unc(), QStringLiteral("\\\\PC1\\Dati"));
    EXPECT_EQ(shares.at(0).mountPath, pc1);
    EXPECT_EQ(shares.at(1).unc(), QStringLiteral("\\\\server.studio\\srv/kestrova"));
    EXPECT_EQ(shares.at(2).host, QStringLiteral("portatile"));
    EXPECT_EQ(shares.at(2).mountPath, spaced);

    EXPECT_EQ(NetworkEnumeration::localPath(QStringLiteral("\\\\pc1\\DATI\\001\\001.mdb")), pc1 + QStringLiteral("/001/001.mdb"));
    EXPECT_EQ(NetworkEnumeration::localPath(QStringLiteral("\\\\server.studio\\srv/kestrova\\studio.ini")), nfs + QStringLiteral("/studio.ini"));
    EXPECT_EQ(NetworkEnumeration::localPath(QStringLiteral("\\\\PC2\\Dati")), QString());

    QDir().mkpath(pc1 + QStringLiteral("/001"));
    EXPECT_EQ(FileSystemObject::DriveTypeOf(pc1 + QStringLiteral("/001")), FileSystemObject::Remote);
    EXPECT_EQ(FileSystemObject::DriveTypeOf(QDir::tempPath()), FileSystemObject::Fixed);
    EXPECT_EQ(FileSystemObject::DriveTypeOf(pc1 + QStringLiteral("/manca")), FileSystemObject::UnknownDrive);
}

TEST(NetworkEnumeration, GivesComputersThenSharesInSlicesThatFit)
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("//computer-dello-studio-numero-%1/condivisa %T/m%1 cifs rw 0 0").arg(i);
    lines << QStringLiteral("//computer-dello-studio-numero-0/seconda %T/seconda cifs rw 0 0");
    Mounts mounts(lines);

    NetworkEnumeration computers;
    ASSERT_TRUE(computers.open(NetworkEnumeration::Context, NetworkEnumeration::Disk, NetworkEnumeration::Container, nullptr));
    QList<NetResource> all, slice;
    int calls = 0;
    int result;
    while ((result = computers.next(4096, slice)) == NetworkEnumeration::NoError) {
        ++calls;
        all << slice;
    }
    EXPECT_EQ(result, NetworkEnumeration::NoMoreItems);
    EXPECT_GT(calls, 1) << "sixty computers do not fit in one buffer";
    ASSERT_EQ(all.size(), 60);
    EXPECT_EQ(all.first().displayType, NetworkEnumeration::Server);
    EXPECT_EQ(all.first().remoteName, QStringLiteral("\\\\computer-dello-studio-numero-0"));
    EXPECT_EQ(computers.next(10, slice), NetworkEnumeration::NoMoreItems);

    NetworkEnumeration tooSmall;
    tooSmall.open(NetworkEnumeration::Context, NetworkEnumeration::Disk, NetworkEnumeration::Container, nullptr);
    EXPECT_EQ(tooSmall.next(40, slice), NetworkEnumeration::MoreData);

    NetworkEnumeration shares;
    ASSERT_TRUE(shares.open(NetworkEnumeration::GlobalNet, NetworkEnumeration::Disk, NetworkEnumeration::AnyType, &all.first()));
    ASSERT_EQ(shares.next(4096, slice), NetworkEnumeration::NoError);
    ASSERT_EQ(slice.size(), 2);
    EXPECT_EQ(slice.at(1).remoteName, QStringLiteral("\\\\computer-dello-studio-numero-0\\seconda"));
    EXPECT_EQ(slice.at(1).displayType, NetworkEnumeration::Share);

    NetworkEnumeration::setMountTable(QStringLiteral("/non/esiste/mounts"));
    NetworkEnumeration broken;
    EXPECT_THROW(broken.open(NetworkEnumeration::Context, NetworkEnumeration::Disk, NetworkEnumeration::Container, nullptr), KvError);
}

} // namespace
