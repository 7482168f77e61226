#include "platform/components/IOmnigestLink.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <utility>

namespace {

IOmnigestLink::Factory &factory()
{
    static IOmnigestLink::Factory installed;
    return installed;
}

} // namespace

std::unique_ptr<IOmnigestLink> IOmnigestLink::create()
{
    if (!factory())
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il componente di collegamento al gestionale integrato non è installato."),
                      QStringLiteral("OmnigestLink"));
    return factory()();
}

IOmnigestLink::Factory IOmnigestLink::setFactory(Factory value)
{
    return std::exchange(factory(), std::move(value));
}
