#include "platform/controls/Interaction.h"
#include "platform/controls/QtInteraction.h"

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
