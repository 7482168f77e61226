#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/errors/ErrorReporter.h"

// Every exchange with the operator goes through this service, so that tests can
// answer the questions and read the messages.
class QAction;
class QMenu;
class QPoint;

class Interaction
{
public:
    // MsgBox buttons, icons and results.
    enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
    enum Icons { Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
    enum Flags { DefaultButton2 = 256, DefaultButton3 = 512, SystemModal = 4096 };
    enum Result { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
    enum MousePointer { DefaultPointer = 0, Hourglass = 11 };

    virtual ~Interaction() = default;

    // flags = buttons + icon + default button + modality; an empty title is the program's title.
    virtual int msgBox(const QString &prompt, int flags = OkOnly, const QString &title = QString()) = 0;
    // "" when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title = QString(),
                             const QString &defaultText = QString()) = 0;
    // "" when cancelled. accept, when set, must hold for the chosen folder before OK is allowed.
    virtual QString chooseFolder(const QString &title, const QString &startFolder,
                                 const std::function<bool(const QString &)> &accept = {}) = 0;
    // filter as Qt writes it ("Documenti (*.pdf)"); "" when cancelled.
    virtual QString chooseOpenFile(const QString &title, const QString &startFolder, const QString &filter) = 0;
    // startFolder may end with a file name: the name the dialog proposes.
    virtual QString chooseSaveFile(const QString &title, const QString &startFolder, const QString &filter) = 0;
    // Shows the collected entries; with AskContinue asks "Si desidera continuare?" (Yes/No,
    // No the default) and returns 1 for Yes, 2 for No; otherwise returns 1.
    virtual int showErrors(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how,
                           const QString &title = QString()) = 0;
    // Pops the menu up at a screen point; the chosen item has been triggered. Null when
    // the menu was left without a choice.
    virtual QAction *popupMenu(QMenu *menu, const QPoint &at) = 0;
    // A long wait the operator is to see, shown or brought up to date (elapsed and limit
    // in milliseconds), until waitEnded.
    virtual void showWaiting(const QString &text, int elapsed, int limit) = 0;
    virtual void waitEnded() = 0;
    // A run of steps the operator is to follow, shown or brought up to date: a modal
    // window that keeps his input away from the other windows until progressEnded.
    virtual void showProgress(const QString &text, int done, int total) = 0;
    virtual void progressEnded() = 0;
    // The wait for a helper program, shown or brought up to date with "Annulla" (elapsed and
    // limit in milliseconds, no limit when 0), modal like the progress window, until
    // helperWaitEnded. True once the operator has pressed "Annulla".
    virtual bool showHelperWait(const QString &text, int elapsed, int limit) = 0;
    virtual void helperWaitEnded() = 0;
    virtual void setMousePointer(int pointer) = 0;
    virtual int mousePointer() const = 0;
    virtual void doEvents() = 0;
    // Ends the program at once, without close events. Handlers registered with
    // onEnd run first (the open transaction is rolled back there).
    virtual void endProgram(int exitCode = 0) = 0;

    // The program's title used when a caller gives none.
    static QString programTitle();
    static void setProgramTitle(const QString &title);

    // The service in use; a Qt one unless a test installed its own.
    static Interaction &instance();
    static void install(std::shared_ptr<Interaction> service);
    static void onEnd(const std::function<void()> &handler);

protected:
    static void runEndHandlers();
};
