#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Who is connected to a database file. Beside each file ("001.mdb") lies its register
// ("001.ldb"): every holder writes one fixed-size line, its workstation and operator, and
// keeps a lock on that line for as long as it is connected. A line whose lock is gone
// belongs to a holder that left (or died) and is skipped. Locks are on the open file,
// not on the process, so several connections of one program each keep their own line.
class LockFileUsers
{
public:
    // Results of GetUsers below 0.
    enum Code { InvalidOptions = -1, NoRegister = -2, ReadFailed = -3 };
    // The options of GetUsers.
    enum Options { AllUsers = 1, ConnectedUsers = 2 };

    LockFileUsers() = default;
    LockFileUsers(const LockFileUsers &) = delete;
    LockFileUsers &operator=(const LockFileUsers &) = delete;
    ~LockFileUsers();

    // Writes and locks a line in the register of the database file; False when the
    // register cannot be written (the connection works all the same).
    bool hold(const QString &databaseFile);
    void release(const QString &databaseFile);
    void releaseAll();

    // The lines of the register ("workstation - operator"): with ConnectedUsers only those
    // still held, with AllUsers every line written. The count, or a negative Code.
    static int GetUsers(QStringList &users, const QString &databaseFile, int options);
    static QString GetError(int code);
    // Whoever else is connected to any of the files: this program holds one line of each
    // register it opened, so a register with more than one line held names the others.
    static QStringList OtherUsers(const QStringList &databaseFiles);

    // The register of a database file.
    static QString registerOf(const QString &databaseFile);
    // The operator written by the next hold (the system's user name until set).
    static void setOperatorName(const QString &name);
    // What a line names: "workstation - operator".
    static QString workstation();

private:
    void releaseRegister(const QString &path);

    struct Held
    {
        int fd = -1;
        int line = 0;
    };
    QHash<QString, Held> m_held;   // register -> its open file and our line
};
