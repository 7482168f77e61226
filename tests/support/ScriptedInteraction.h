#pragma once

#include "platform/controls/Interaction.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QVariant>
#include <functional>

// The interaction service of the tests: records what the program showed and answers
// its questions from a queue. A question without a queued answer fails the test.
class ScriptedInteraction : public Interaction
{
public:
    struct Shown
    {
        QString kind;     // "msgbox", "input", "folder", "open", "save", "errors", "popup", "waiting"
        QString text;
        int flags = 0;
        QString title;
        QList<ErrorEntry> entries;
        QString start{};  // the folder or file a file dialog starts from
    };

    // Installs a fresh service for the current test and returns it.
    static std::shared_ptr<ScriptedInteraction> install();

    void answer(const QVariant &reply) { m_answers.enqueue(reply); }
    // Runs on everything shown, before it is answered: a test acts while a question is
    // open or while the program waits for another workstation's lock.
    std::function<void(const Shown &)> onShown;
    const QList<Shown> &shown() const { return m_shown; }
    QStringList messages() const;
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    bool ended() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

    int msgBox(const QString &prompt, int flags = OkOnly, const QString &title = QString()) override;
    QString inputBox(const QString &prompt, const QString &title = QString(),
                     const QString &defaultText = QString()) override;
    QString chooseFolder(const QString &title, const QString &startFolder,
                         const std::function<bool(const QString &)> &accept = {}) override;
    QString chooseOpenFile(const QString &title, const QString &startFolder, const QString &filter) override;
    QString chooseSaveFile(const QString &title, const QString &startFolder, const QString &filter) override;
    int showErrors(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how,
                   const QString &title = QString()) override;
    // Shown: the visible items' captions, one a line; answered with the caption of the
    // item to choose, or "" to leave the menu.
    QAction *popupMenu(QMenu *menu, const QPoint &at) override;
    // A wait is recorded once, with its text as first shown.
    void showWaiting(const QString &text, int elapsed, int limit) override;
    void waitEnded() override { m_waiting = false; }
    bool waiting() const { return m_waiting; }
    // Every text of the progress window, updates included, in order.
    void showProgress(const QString &text, int, int) override { m_progress << text; m_inProgress = true; }
    void progressEnded() override { m_inProgress = false; }
    const QStringList &progress() const { return m_progress; }
    bool inProgress() const { return m_inProgress; }
    // A helper's wait is recorded once, with its text as first shown and its limit as flags,
    // apart from what shown() lists (a slow machine shows more of them); after pressAnnulla
    // the next one shown is cancelled.
    bool showHelperWait(const QString &text, int elapsed, int limit) override;
    void helperWaitEnded() override { m_helperWaiting = false; }
    void pressAnnulla() { m_annulla = true; }
    const QList<Shown> &helperWaits() const { return m_helperWaits; }
    bool helperWaiting() const { return m_helperWaiting; }
    void setMousePointer(int pointer) override { m_pointer = pointer; }
    int mousePointer() const override { return m_pointer; }
    // Counted: a test sees where the program lets pending events run.
    void doEvents() override { ++m_eventsRun; }
    int eventsRun() const { return m_eventsRun; }
    // Records the request and throws, so that the test sees where the program would end.
    void endProgram(int exitCode = 0) override;

    struct ProgramEnded { int exitCode; };

private:
    QVariant next(const QString &what);
    void record(Shown shown);

    QQueue<QVariant> m_answers;
    QList<Shown> m_shown;
    int m_pointer = DefaultPointer;
    bool m_ended = false;
    bool m_waiting = false;
    QStringList m_progress;
    bool m_inProgress = false;
    QList<Shown> m_helperWaits;
    bool m_helperWaiting = false;
    bool m_annulla = false;
    int m_eventsRun = 0;
    int m_exitCode = 0;
};
