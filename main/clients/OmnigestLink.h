#pragma once

#include "platform/components/IOmnigestLink.h"

// The link to the integrated management software through its exchange files in the
// folder PathOmnigest (the format is in README.md beside this file).
class OmnigestLink : public IOmnigestLink
{
public:
    void Importa() override;
    void ImpostaProcedura(int procedura) override;
    void VerificaStato(int idSoggetto) override;
    std::shared_ptr<Differences> Sincronizza(int idSoggetto) override;
    QString DescrizioneConsolidamento(int idSoggetto) override;
    void Consolida(const QString &data, const QString &descrizione, int idSoggetto) override;
    // True when the client check before consolidation finds nothing to object; a client
    // that is not in the register is a failure (thrown).
    bool DatiCompleti(int idSoggetto) override;

private:
    int m_procedura = 0;
};
