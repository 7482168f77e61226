#pragma once

#include "archive_engine/Prestazioni_C.h"
#include "archive_engine/Soggetti_C.h"
#include "archive_engine/Verifica_C.h"

#include <QString>

// The engine's work behind the manager: it writes from the working registration set and
// checks what it wrote. Its creation takes the host's objects.
class RegarchEngine_C
{
public:
    RegarchEngine_C();

    void SalvaRegistrazione();
    void ModificaPrestazione(int idPrestazioneRegarch, const QString &dataRettifica);
    void EliminaPrestazione(int idPrestazioneRegarch, const QString &dataRettifica);
    void ModificaSoggetto(const QString &dataRettifica);
    void EliminaSoggetto(int idSoggettoRegarch, const QString &dataRettifica);
    bool EsisteSoggetto();
    bool SoggettoEliminabile(const QString &idSoggetto);
    // Sets the split flag and empties the number held.
    void setFrazionata(bool frazionata);

private:
    // Writes the rows of the working registration set; idRettificato 0 registers.
    void scriviRighe(int idRettificato, const QString &dataRettifica);

    Soggetti_C m_soggetti;
    Prestazioni_C m_prestazioni;
    Verifica_C m_verifica;
};
