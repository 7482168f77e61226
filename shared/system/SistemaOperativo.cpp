#include "shared/system/SistemaOperativo.h"
#include "platform/controls/Interaction.h"

void SistemaOperativo::Init()
{
    Init(SystemVersion::query());
}

void SistemaOperativo::Init(const SystemVersion &version)
{
    m_version = version;
    m_version.recordSize = 148;
    switch (version.major) {
    case 3: m_codice = 8; break;
    case 4:
        if (version.minor == 0)
            m_codice = version.platform == 1 ? 7 : 4;
        else if (version.minor == 10)
            m_codice = 6;
        else if (version.minor == 90)
            m_codice = 5;
        break;
    case 5:
        if (version.minor == 0)
            m_codice = 3;
        else if (version.minor == 1)
            m_codice = 2;
        else if (version.minor == 2)
            m_codice = 1;
        break;
    default: break;
    }
    const int zero = version.servicePack.indexOf(QChar(0));
    m_informazioni = zero < 0 ? version.servicePack : version.servicePack.left(zero);
    if (m_debug)
        Interaction::instance().msgBox(m_version.fieldList(), Interaction::OkOnly);
}

bool SistemaOperativo::Famiglia98(bool senzaWindows95) const
{
    return m_codice == 5 || m_codice == 6 || (m_codice == 7 && !senzaWindows95);
}

bool SistemaOperativo::FamigliaNT(bool senzaNT351) const
{
    return (m_codice >= 1 && m_codice <= 4) || (m_codice == 8 && !senzaNT351);
}
