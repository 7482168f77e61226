#include "platform/controls/Interaction.h"
#include "platform/controls/QtInteraction.h"
#include "platform/data/ConnectionState.h"
#include "platform/data/DatabaseFailure.h"

#include <vector>

namespace {

std::shared_ptr<Interaction> &current()
{
    static std::shared_ptr<Interaction> service;
    return service;
}

std::vector<std::function<void()>> &endHandlers()
{
    static std::vector<std::function<void()>> handlers;
    return handlers;
}

QString &title()
{
    static QString value = QStringLiteral("Kestrova.kfs");
    return value;
}

// The error list is shown by whatever service is in use.
const bool presenterInstalled = [] {
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation how,
                                   const QString &caption) {
        return Interaction::instance().showErrors(entries, how, caption);
    });
    return true;
}();

// A connection waiting for another workstation's lock shows it in a waiting window.
const bool lockWaitShown = [] {
    ConnectionState::setLockWaitObserver([](const ConnectionState::LockWait &wait) {
        if (wait.ended)
            Interaction::instance().waitEnded();
        else
            Interaction::instance().showWaiting(DatabaseFailure::waiting(wait.file, (wait.limit - wait.waited + 999) / 1000),
                                                wait.waited, wait.limit);
    });
    return true;
}();

} // namespace

QString Interaction::programTitle()
{
    return title();
}

void Interaction::setProgramTitle(const QString &value)
{
    title() = value;
}

Interaction &Interaction::instance()
{
    if (!current())
        current() = std::make_shared<QtInteraction>();
    return *current();
}

void Interaction::install(std::shared_ptr<Interaction> service)
{
    current() = std::move(service);
}

void Interaction::onEnd(const std::function<void()> &handler)
{
    endHandlers().push_back(handler);
}

void Interaction::runEndHandlers()
{
    for (const auto &handler : endHandlers()) {
        try {
            handler();
        } catch (...) {
        }
    }
}
