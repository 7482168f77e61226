#pragma once

#include "platform/os/SystemVersion.h"

#include <QString>

// The Windows version sorted into a code: 8 NT 3.51, 7 95, 6 98, 5 Me, 4 NT 4.0,
// 3 2000, 2 XP, 1 Server 2003; 0 for any other system.
class SistemaOperativo
{
public:
    QString InformazioniAggiuntive() const { return m_informazioni; }
    int sistemaOperativo() const { return m_codice; }
    bool DebugMode() const { return m_debug; }
    void setDebugMode(bool debug) { m_debug = debug; }

    void Init();
    // The same on a given version record.
    void Init(const SystemVersion &version);
    // Codes 5, 6 and 7; without 7 when asked.
    bool Famiglia98(bool senzaWindows95 = false) const;
    // Codes 1 to 4 and 8; without 8 when asked.
    bool FamigliaNT(bool senzaNT351 = false) const;

private:
    SystemVersion m_version;
    int m_codice = 0;
    QString m_informazioni;
    bool m_debug = false;
};
