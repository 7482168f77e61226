#include "platform/os/LockFileUsers.h"
#include "platform/data/ConnectionText.h"
#include "platform/data/DatabaseFailure.h"
#include "platform/os/LockedLines.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kLineSize = LockedLines::LineSize;
constexpr int kMaxLines = 255;

QString &operatorName()
{
    static QString name;
    return name;
}

QString currentOperator()
{
    if (!operatorName().isEmpty())
        return operatorName();
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

// A database that stays locked is reported with who the register says is connected to it.
const bool holdersInstalled = [] {
    DatabaseFailure::setHolders([](const QString &file) {
        QStringList users;
        LockFileUsers::GetUsers(users, file, LockFileUsers::ConnectedUsers);
        return users;
    });
    return true;
}();

} // namespace

LockFileUsers::~LockFileUsers()
{
    releaseAll();
}

QString LockFileUsers::registerOf(const QString &databaseFile)
{
    QString path = ConnectionText::resolveExisting(databaseFile);
    if (path.isEmpty())
        path = QDir::toNativeSeparators(QString(databaseFile).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QFileInfo info(path);
    const QString name = info.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ? info.completeBaseName()
                                                                                               : info.fileName();
    return QDir::toNativeSeparators(QFileInfo(info.absolutePath(), name + QStringLiteral(".ldb")).absoluteFilePath());
}

void LockFileUsers::setOperatorName(const QString &name)
{
    operatorName() = name;
}

QString LockFileUsers::workstation()
{
    return QSysInfo::machineHostName() + QStringLiteral(" - ") + currentOperator();
}

bool LockFileUsers::hold(const QString &databaseFile)
{
    const QString path = registerOf(databaseFile);
    if (m_held.contains(path))
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    for (int slot = 0; slot < kMaxLines; ++slot) {
        if (!LockedLines::set(fd, slot, F_WRLCK))
            continue;
        if (!LockedLines::write(fd, slot, workstation()))
            break;
        m_held.insert(path, {fd, slot});
        return true;
    }
    ::close(fd);
    return false;
}

void LockFileUsers::release(const QString &databaseFile)
{
    releaseRegister(registerOf(databaseFile));
}

void LockFileUsers::releaseRegister(const QString &path)
{
    const auto found = m_held.constFind(path);
    if (found == m_held.constEnd())
        return;
    // Blanked while still locked, so that nobody takes the line half written; should the
    // write fail, the line goes stale with the lock below.
    LockedLines::write(found->fd, found->line, QString());
    ::close(found->fd);
    m_held.remove(path);
}

void LockFileUsers::releaseAll()
{
    const QStringList paths = m_held.keys();
    for (const QString &path : paths)
        releaseRegister(path);
}

int LockFileUsers::GetUsers(QStringList &users, const QString &databaseFile, int options)
{
    users.clear();
    if (options != AllUsers && options != ConnectedUsers)
        return InvalidOptions;
    const QString path = registerOf(databaseFile);
    if (!QFileInfo::exists(path))
        return NoRegister;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReadFailed;
    QFile file;
    QByteArray content;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        content = file.readAll();
    file.close();
    for (int line = 0; line * kLineSize < content.size() && line < kMaxLines; ++line) {
        const QString text = QString::fromUtf8(content.mid(line * kLineSize, kLineSize)).trimmed();
        if (text.isEmpty())
            continue;
        if (options == ConnectedUsers && LockedLines::heldElsewhere(fd, line, F_RDLCK) == F_UNLCK)
            continue;
        users << text;
    }
    ::close(fd);
    return static_cast<int>(users.size());
}

QString LockFileUsers::GetError(int code)
{
    switch (code) {
    case InvalidOptions: return QStringLiteral("Opzioni non valide.");
    case NoRegister: return QStringLiteral("Il registro delle connessioni del database non esiste.");
    case ReadFailed: return QStringLiteral("Impossibile leggere il registro delle connessioni del database.");
    default: return QStringLiteral("Errore %1 del registro delle connessioni.").arg(code);
    }
}

QStringList LockFileUsers::OtherUsers(const QStringList &databaseFiles)
{
    QStringList others;
    for (const QString &file : databaseFiles) {
        QStringList users;
        if (GetUsers(users, file, ConnectedUsers) > 1)
            others << users;
    }
    others.removeDuplicates();
    return others;
}
