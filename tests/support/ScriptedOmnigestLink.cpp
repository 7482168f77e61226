#include "tests/support/ScriptedOmnigestLink.h"

ScriptedOmnigestLink::Installation::Installation() : m_script(std::make_shared<Script>())
{
    const std::shared_ptr<Script> script = m_script;
    m_previous = IOmnigestLink::setFactory([script] {
        ++script->created;
        return std::make_unique<ScriptedOmnigestLink>(script);
    });
}

ScriptedOmnigestLink::Installation::~Installation()
{
    IOmnigestLink::setFactory(m_previous);
}

void ScriptedOmnigestLink::call(const QString &text)
{
    m_script->calls << text;
    if (m_script->onCall)
        m_script->onCall(text);
}

void ScriptedOmnigestLink::Importa()
{
    call(QStringLiteral("Importa"));
}

void ScriptedOmnigestLink::ImpostaProcedura(int procedura)
{
    call(QStringLiteral("ImpostaProcedura %1").arg(procedura));
}

void ScriptedOmnigestLink::VerificaStato(int idSoggetto)
{
    call(QStringLiteral("VerificaStato %1").arg(idSoggetto));
}

std::shared_ptr<IOmnigestLink::Differences> ScriptedOmnigestLink::Sincronizza(int idSoggetto)
{
    call(QStringLiteral("Sincronizza %1").arg(idSoggetto));
    const auto found = m_script->differences.constFind(idSoggetto);
    return found == m_script->differences.constEnd() ? nullptr : std::make_shared<Differences>(found.value());
}

QString ScriptedOmnigestLink::DescrizioneConsolidamento(int idSoggetto)
{
    call(QStringLiteral("DescrizioneConsolidamento %1").arg(idSoggetto));
    return m_script->description;
}

void ScriptedOmnigestLink::Consolida(const QString &data, const QString &descrizione, int idSoggetto)
{
    call(QStringLiteral("Consolida %1|%2|%3").arg(data, descrizione).arg(idSoggetto));
}

bool ScriptedOmnigestLink::DatiCompleti(int idSoggetto)
{
    call(QStringLiteral("DatiCompleti %1").arg(idSoggetto));
    return m_script->complete;
}
