#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QProcess;

// A workstation of the tests as a program of its own: the test program run again for the
// current test only, whose run stops at the test's call of runIfAsked. There it enters the
// database folder's session with the function given (the program's start), writes
// "told: <text>" for the first wait it is shown, then "joined" once it is in or "stopped"
// once it left, and keeps its session until its input closes.
class WorkstationProcess
{
public:
    // operatorName: who its session names; stop: it leaves at the first wait it is shown.
    WorkstationProcess(const QString &databaseFolder, const QString &operatorName, bool stop = false);
    ~WorkstationProcess();

    // True once a line of its output begins with text.
    bool waitForLine(const QString &text, int milliseconds = 120000);
    // The line that began with text, "" when none.
    QString line(const QString &text) const;
    bool running() const;
    // Closes its input: its session ends and so does the program.
    void leave();

    // In the test program run as a workstation: enter is called with the folder and with what
    // keeps the session (it returns once the input closes); the program then ends.
    using Hold = std::function<void()>;
    static void runIfAsked(const std::function<void(const QString &folder, const Hold &hold)> &enter);

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};
