#include "tools/kvupgrade/SistemaOperativo.h"
#include "platform/controls/Interaction.h"

#include <optional>

namespace KVUpgrade {

namespace {

std::optional<SystemVersion> &simulated()
{
    static std::optional<SystemVersion> version;
    return version;
}

int codeOf(const SystemVersion &version)
{
    switch (version.major) {
    case 6: return 1;
    case 5:
        switch (version.minor) {
        case 2: return 2;
        case 1: return 3;
        case 0: return 4;
        default: return 0;
        }
    case 4:
        switch (version.minor) {
        case 0: return version.platform == 1 ? 8 : 5;
        case 90: return 6;
        case 10: return 7;
        default: return 0;
        }
    case 3: return 9;
    default: return 0;
    }
}

} // namespace

void SistemaOperativo::simula(const SystemVersion *version)
{
    simulated() = version ? std::optional<SystemVersion>(*version) : std::nullopt;
}

void SistemaOperativo::Init()
{
    Init(simulated() ? *simulated() : SystemVersion::query());
}

void SistemaOperativo::Init(const SystemVersion &version)
{
    m_codice = codeOf(version);
    const qsizetype zero = version.servicePack.indexOf(QChar(0));
    m_informazioni = zero < 0 ? version.servicePack : version.servicePack.left(zero);
    if (m_debug) {
        SystemVersion record = version;
        record.recordSize = 148;
        Interaction::instance().msgBox(record.fieldList(), Interaction::OkOnly);
    }
}

bool SistemaOperativo::Famiglia98(bool ScartaWin95) const
{
    return m_codice == 6 || m_codice == 7 || (m_codice == 8 && !ScartaWin95);
}

bool SistemaOperativo::FamigliaNT(bool ScartaWinNT351) const
{
    return (m_codice >= 1 && m_codice <= 5) || (m_codice == 9 && !ScartaWinNT351);
}

QString SistemaOperativo::ToString() const
{
    static const char *const names[] = {"S.O. non definito", "Windows Vista", "Windows Server 2003", "Windows XP",
                                        "Windows 2000", "Windows NT 4", "Windows ME", "Windows 98", "Windows 95",
                                        "Windows NT 3.51"};
    return QString::fromLatin1(names[m_codice]) + QLatin1Char(' ')
        + QString(m_informazioni).replace(QStringLiteral("Service Pack"), QStringLiteral("SP"));
}

} // namespace KVUpgrade
