#include "main/clients/OmnigestLink.h"
#include "main/common/AnomalieSoggetto.h"

bool OmnigestLink::DatiCompleti(int idSoggetto)
{
    return ModuloMain::fnAnomalieSoggetto(idSoggetto).isEmpty();
}
