#include "tests/support/ScriptedInteraction.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

std::shared_ptr<ScriptedInteraction> ScriptedInteraction::install()
{
    auto service = std::make_shared<ScriptedInteraction>();
    Interaction::install(service);
    return service;
}

QStringList ScriptedInteraction::messages() const
{
    QStringList texts;
    for (const Shown &shown : m_shown)
        texts << shown.text;
    return texts;
}

void ScriptedInteraction::record(Shown shown)
{
    m_shown.append(shown);
    // A copy: what the hook shows in turn may move the list.
    if (onShown)
        onShown(shown);
}

QVariant ScriptedInteraction::next(const QString &what)
{
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << qPrintable(what);
        return QVariant();
    }
    return m_answers.dequeue();
}

int ScriptedInteraction::msgBox(const QString &prompt, int flags, const QString &title)
{
    record({QStringLiteral("msgbox"), prompt, flags, title, {}});
    // A box with the OK button alone asks nothing.
    if ((flags & 0x7) == OkOnly)
        return Ok;
    return next(prompt).toInt();
}

QString ScriptedInteraction::inputBox(const QString &prompt, const QString &title, const QString &)
{
    record({QStringLiteral("input"), prompt, 0, title, {}});
    return next(prompt).toString();
}

QString ScriptedInteraction::chooseFolder(const QString &title, const QString &startFolder,
                                          const std::function<bool(const QString &)> &accept)
{
    record({QStringLiteral("folder"), title, 0, title, {}, startFolder});
    const QString chosen = next(title).toString();
    if (!chosen.isEmpty() && accept && !accept(chosen))
        ADD_FAILURE() << "the folder dialog would not accept " << qPrintable(chosen);
    return chosen;
}

QString ScriptedInteraction::chooseOpenFile(const QString &title, const QString &, const QString &)
{
    record({QStringLiteral("open"), title, 0, title, {}});
    return next(title).toString();
}

QString ScriptedInteraction::chooseSaveFile(const QString &title, const QString &startFolder, const QString &)
{
    record({QStringLiteral("save"), title, 0, title, {}, startFolder});
    return next(title).toString();
}

void ScriptedInteraction::showWaiting(const QString &text, int, int limit)
{
    if (!m_waiting)
        record({QStringLiteral("waiting"), text, limit, QString(), {}});
    m_waiting = true;
}

bool ScriptedInteraction::showHelperWait(const QString &text, int, int limit)
{
    if (!m_helperWaiting)
        m_helperWaits.append({QStringLiteral("helper"), text, limit, QString(), {}});
    m_helperWaiting = true;
    const bool cancel = m_annulla;
    m_annulla = false;
    return cancel;
}

int ScriptedInteraction::showErrors(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how, const QString &title)
{
    QStringList texts;
    for (const ErrorEntry &entry : entries)
        texts << entry.description;
    record({QStringLiteral("errors"), texts.join(QLatin1Char('\n')), static_cast<int>(how), title, entries});
    if (how != ErrorReporter::Presentation::AskContinue)
        return 1;
    return next(texts.join(QLatin1Char('\n'))).toInt();
}

void ScriptedInteraction::endProgram(int exitCode)
{
    m_ended = true;
    m_exitCode = exitCode;
    runEndHandlers();
    throw ProgramEnded{exitCode};
}

QAction *ScriptedInteraction::popupMenu(QMenu *menu, const QPoint &)
{
    QStringList captions;
    for (QAction *action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            captions << action->text();
    record({QStringLiteral("popup"), captions.join(QLatin1Char('\n')), 0, menu->title(), {}});
    const QString chosen = next(menu->title()).toString();
    if (chosen.isEmpty())
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->isVisible() && action->isEnabled() && action->text() == chosen) {
            action->trigger();
            return action;
        }
    ADD_FAILURE() << "the menu has no item " << qPrintable(chosen);
    return nullptr;
}
