#pragma once

#include "platform/os/SystemVersion.h"

#include <QString>

namespace KVUpgrade {

// The Windows version of the upgrade program, Windows Vista included: 1 Vista, 2 Server
// 2003, 3 XP, 4 2000, 5 NT 4, 6 ME, 7 98, 8 95, 9 NT 3.51; 0 for any other system.
class SistemaOperativo
{
public:
    void Init();
    // The same on a given version record.
    void Init(const SystemVersion &version);

    int sistemaOperativo() const { return m_codice; }
    QString InformazioniAggiuntive() const { return m_informazioni.trimmed(); }
    bool DebugMode() const { return m_debug; }
    void setDebugMode(bool debug) { m_debug = debug; }

    // Codes 6 and 7, and 8 unless left out.
    bool Famiglia98(bool ScartaWin95) const;
    // Codes 1 to 5, and 9 unless left out.
    bool FamigliaNT(bool ScartaWinNT351) const;
    // The system's name and its service pack ("Windows XP SP 2").
    QString ToString() const;

    // The version record every Init() reads, in place of the system's (for tests).
    static void simula(const SystemVersion *version);

private:
    int m_codice = 0;
    QString m_informazioni;
    bool m_debug = false;
};

} // namespace KVUpgrade
