#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The users connected to a database file, as its register of connections lists them.
class LDBTools
{
public:
    QString MDBPath() const { return m_path; }
    void setMDBPath(const QString &path) { m_path = path; }
    // The text of the last failure; a success leaves it as it was.
    QString LastErrorMessage() const { return m_lastError; }

    // options 2: the users connected now. No register at all counts as no users;
    // any other failure answers nothing.
    std::optional<QStringList> GetUsers(int &options);

private:
    QString m_path;
    QString m_lastError;
};
