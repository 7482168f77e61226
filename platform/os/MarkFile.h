#pragma once

#include <QByteArray>
#include <QString>

// A file whose lock says that an operation runs: the program that runs it keeps the file
// locked (a lock of this open file, seen by other processes and workstations, gone however
// the program ends) and removes it when the operation is over. A mark found without its
// lock was left by a program that died during the operation.
class MarkFile
{
public:
    MarkFile() = default;
    MarkFile(const MarkFile &) = delete;
    MarkFile &operator=(const MarkFile &) = delete;
    ~MarkFile();

    // False when another program holds the mark (busy) or it cannot be made.
    bool take(const QString &path);
    bool busy() const { return m_busy; }
    // True when the mark taken was already there: a program that died left it.
    bool wasLeft() const { return m_left; }
    // What the mark holds; write replaces it whole and answers whether it was written.
    QByteArray content() const;
    bool write(const QByteArray &content);
    // Removes the mark and lets it go.
    void release();
    // Lets it go and leaves it there, for a later start to finish what it marks.
    void leave();

    // True while a program holds the mark of that path.
    static bool held(const QString &path);

private:
    int m_fd = -1;
    bool m_left = false;
    bool m_busy = false;
    QString m_path;
};
