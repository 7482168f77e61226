/*
 * Implements the Interaction interface with Qt widgets, so that code calling the interface needs
 * no dialogs of its own. Between calls the object keeps only the current pointer and up to three
 * waiting windows.
 */
#pragma once

#include "platform/controls/Interaction.h"

#include <memory>

// The forward declaration is enough for the unique_ptr members only while the constructor and
// destructor are defined outside this header.
class LockWaitDialog;

// The interaction service of the running program: Qt dialogs.
class QtInteraction : public Interaction
{
public:
    QtInteraction();
    ~QtInteraction() override;
    // Default arguments follow the static type of the call, so those here must match the base
    // class's.
    int msgBox(const QString &prompt, int flags = OkOnly, const QString &title = QString()) override;
    QString inputBox(const QString &prompt, const QString &title = QString(),
                     const QString &defaultText = QString()) override;
    QString chooseFolder(const QString &title, const QString &startFolder,
                         const std::function<bool(const QString &)> &accept = {}) override;
    QString chooseOpenFile(const QString &title, const QString &startFolder, const QString &filter) override;
    QString chooseSaveFile(const QString &title, const QString &startFolder, const QString &filter) override;
    int showErrors(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how,
                   const QString &title = QString()) override;
    QAction *popupMenu(QMenu *menu, const QPoint &at) override;
    void showWaiting(const QString &text, int elapsed, int limit) override;
    void waitEnded() override;
    void showProgress(const QString &text, int done, int total) override;
    void progressEnded() override;
    bool showHelperWait(const QString &text, int elapsed, int limit) override;
    void helperWaitEnded() override;
    void setMousePointer(int pointer) override;
    int mousePointer() const override { return m_pointer; }
    void doEvents() override;
    void endProgram(int exitCode = 0) override;

private:
    int m_pointer = DefaultPointer;
    // Null while no such window is up; they are separate so that one wait can end without closing
    // another's window.
    std::unique_ptr<LockWaitDialog> m_waiting;
    std::unique_ptr<LockWaitDialog> m_progress;
    std::unique_ptr<LockWaitDialog> m_helper;
};
