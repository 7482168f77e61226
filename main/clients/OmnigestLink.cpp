#include "main/clients/OmnigestLink.h"
#include "main/common/AnomalieSoggetto.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace {

// The program's link is this one; the tests install theirs.
const bool installed = [] {
    IOmnigestLink::setFactory([] { return std::make_unique<OmnigestLink>(); });
    return true;
}();

[[noreturn]] void nonDisponibile()
{
    throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Funzione non ancora disponibile."), QStringLiteral("OmnigestLink"));
}

} // namespace

void OmnigestLink::Importa()
{
    nonDisponibile();
}

void OmnigestLink::ImpostaProcedura(int procedura)
{
    m_procedura = procedura;
}

void OmnigestLink::VerificaStato(int)
{
    nonDisponibile();
}

std::shared_ptr<IOmnigestLink::Differences> OmnigestLink::Sincronizza(int)
{
    nonDisponibile();
}

QString OmnigestLink::DescrizioneConsolidamento(int)
{
    nonDisponibile();
}

void OmnigestLink::Consolida(const QString &, const QString &, int)
{
    nonDisponibile();
}

bool OmnigestLink::DatiCompleti(int idSoggetto)
{
    return ModuloMain::fnAnomalieSoggetto(idSoggetto).isEmpty();
}
