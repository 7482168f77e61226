#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Who works on a database folder. Every workstation holds the folder's session file
// ("sessioni.ldb", a register of connections like those of the databases) shared for its
// whole session, with who it is written on a line of its own; an operation that rebuilds or replaces the firms' databases (the update, a restore)
// holds it exclusive for its whole run, with its name on the first line. So an operation
// begins only while no workstation is connected, and no workstation enters until it ends.
// The locks belong to the open file and go when the process ends, however it ends.
class SessionLock
{
public:
    enum Result { Taken, Busy, Failed };

    explicit SessionLock(const QString &databaseFolder);
    ~SessionLock();
    SessionLock(const SessionLock &) = delete;
    SessionLock &operator=(const SessionLock &) = delete;

    // A workstation's session, without waiting: Busy while an operation runs.
    Result join(const QString &who);
    // Whoever the session's line names from now on.
    void setWho(const QString &who);
    // An operation, without waiting: a session's own lock turns exclusive (and back to shared
    // with endOperation), otherwise the file is taken exclusive. Busy while another workstation
    // is connected or another operation runs.
    Result beginOperation(const QString &operation);
    // The same, waiting while another operation runs: waiting is called with its name at
    // every look, five times a second. Busy only while other workstations are connected.
    Result beginOperationAfterOthers(const QString &operation, const std::function<void(const QString &running)> &waiting);
    void endOperation();
    void release();
    bool inOperation() const { return m_operation; }

    // After Busy: the other workstations connected ("workstation - operator"), and the
    // operation that runs ("" when none).
    QStringList connected() const;
    QString operation() const;
    // Why the last call failed.
    QString errorString() const { return m_error; }

    static QString fileOf(const QString &databaseFolder);
    // The session of this program, when it holds one.
    static SessionLock *program();
    static void setProgram(SessionLock *session);

private:
    bool open();
    Result failed(int error);

    QString m_path;
    QString m_error;
    int m_fd = -1;
    bool m_writable = false;
    int m_line = 0;          // the session's own line; 0 when it has none
    bool m_joined = false;   // shared lock held
    bool m_operation = false;
};
