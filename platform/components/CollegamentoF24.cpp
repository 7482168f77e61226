#include "platform/components/CollegamentoF24.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace {

CollegamentoF24::Factory &factory()
{
    static CollegamentoF24::Factory installed;
    return installed;
}

} // namespace

std::unique_ptr<CollegamentoF24> CollegamentoF24::create()
{
    if (!factory())
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Il componente di collegamento alle deleghe F24 non è installato."),
                      QStringLiteral("CollegamentoF24"));
    return factory()();
}

CollegamentoF24::Factory CollegamentoF24::setFactory(Factory value)
{
    return std::exchange(factory(), std::move(value));
}
