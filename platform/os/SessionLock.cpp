#include "platform/os/SessionLock.h"
#include "platform/os/LockedLines.h"
#include "platform/os/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMaxLines = 255;   // line 0 is the operation's, the others the sessions'

SessionLock *&programSession()
{
    static SessionLock *session = nullptr;
    return session;
}

// The mark of a session's line whose name is written: a range of its own past the lines.
int named(int line)
{
    return kMaxLines + line;
}

bool busy(int error)
{
    return error == EAGAIN || error == EACCES;
}

} // namespace

SessionLock::SessionLock(const QString &databaseFolder) : m_path(fileOf(databaseFolder))
{
}

SessionLock::~SessionLock()
{
    release();
    if (programSession() == this)
        programSession() = nullptr;
}

QString SessionLock::fileOf(const QString &databaseFolder)
{
    return QDir::toNativeSeparators(QDir(databaseFolder).filePath(QStringLiteral("sessioni.ldb")));
}

SessionLock *SessionLock::program()
{
    return programSession();
}

void SessionLock::setProgram(SessionLock *session)
{
    programSession() = session;
}

bool SessionLock::open()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    m_writable = m_fd >= 0;
    // A workstation that may only read the folder still holds its session shared.
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        m_error = SystemErrorText::perErrno(errno);
    return m_fd >= 0;
}

SessionLock::Result SessionLock::failed(int error)
{
    m_error = SystemErrorText::perErrno(error);
    return Failed;
}

SessionLock::Result SessionLock::join(const QString &who)
{
    if (m_joined)
        return Taken;
    if (!open())
        return Failed;
    // The name first: an operation that finds the session held also finds who holds it.
    if (m_writable && m_line == 0)
        for (int line = 1; line < kMaxLines; ++line)
            if (LockedLines::set(m_fd, line, F_WRLCK)) {
                m_line = line;
                // Until its name is written the line holds a blank or an earlier session's
                // name: it counts for the others only once a lock beyond the lines marks it.
                if (LockedLines::write(m_fd, line, who))
                    LockedLines::set(m_fd, named(line), F_WRLCK);
                break;
            }
    if (LockedLines::set(m_fd, 0, F_RDLCK)) {
        m_joined = true;
        return Taken;
    }
    const int error = errno;
    if (m_line != 0) {
        LockedLines::set(m_fd, named(m_line), F_UNLCK);
        LockedLines::write(m_fd, m_line, QString());
        LockedLines::set(m_fd, m_line, F_UNLCK);
        m_line = 0;
    }
    return busy(error) ? Busy : failed(error);
}

void SessionLock::setWho(const QString &who)
{
    if (m_line != 0)
        LockedLines::write(m_fd, m_line, who);
}

SessionLock::Result SessionLock::beginOperation(const QString &operation)
{
    if (m_operation)
        return Taken;
    if (!open())
        return Failed;
    if (!m_writable)
        return failed(EACCES);
    // A session's shared lock becomes exclusive in place: no other workstation can slip in.
    if (!LockedLines::set(m_fd, 0, F_WRLCK)) {
        const int error = errno;
        return busy(error) ? Busy : failed(error);
    }
    m_operation = true;
    LockedLines::write(m_fd, 0, operation + QStringLiteral(" sulla postazione ") + QSysInfo::machineHostName());
    return Taken;
}

SessionLock::Result SessionLock::beginOperationAfterOthers(const QString &operation,
                                                       const std::function<void(const QString &running)> &waiting)
{
    for (;;) {
        const Result result = beginOperation(operation);
        if (result != Busy)
            return result;
        const QString running = this->operation();
        // Between the other operation's end and this look it may have gone: the next try tells.
        if (running.isEmpty() && !connected().isEmpty())
            return Busy;
        if (!running.isEmpty())
            waiting(running);
        QThread::msleep(200);
    }
}

void SessionLock::endOperation()
{
    if (!m_operation)
        return;
    m_operation = false;
    if (m_joined)
        LockedLines::set(m_fd, 0, F_RDLCK);
    else
        release();
}

void SessionLock::release()
{
    // Closing the only descriptor of the open file lets all its locks go.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_line = 0;
    m_joined = false;
    m_operation = false;
}

QStringList SessionLock::connected() const
{
    QStringList names;
    const int fd = m_fd >= 0 ? m_fd : ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return names;
    for (int line = 1; line < kMaxLines; ++line)
        if (LockedLines::heldElsewhere(fd, line, F_WRLCK) != F_UNLCK && LockedLines::heldElsewhere(fd, named(line), F_WRLCK) != F_UNLCK) {
            const QString name = LockedLines::read(fd, line);
            names << (name.isEmpty() ? QStringLiteral("(postazione senza nome)") : name);
        }
    // A session that could not write its name holds the file all the same.
    if (names.isEmpty() && LockedLines::heldElsewhere(fd, 0, F_WRLCK) == F_RDLCK)
        names << QStringLiteral("(postazione senza nome)");
    if (fd != m_fd)
        ::close(fd);
    return names;
}

QString SessionLock::operation() const
{
    const int fd = m_fd >= 0 ? m_fd : ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QString text;
    if (LockedLines::heldElsewhere(fd, 0, F_RDLCK) == F_WRLCK) {
        text = LockedLines::read(fd, 0);
        if (text.isEmpty())
            text = QStringLiteral("un'operazione sugli archivi");
    }
    if (fd != m_fd)
        ::close(fd);
    return text;
}
