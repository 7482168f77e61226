#pragma once

#include "archive_engine/sgnSoggetti_C.h"

#include <QString>
#include <memory>

class Recordset;

// Keeps the archive subjects in step with the working register of clients.
class Soggetti_C
{
public:
    // The version written for the subject of the current row role; 0 when none was written.
    int inserisci(const QString &dataRettifica);
    bool esiste();
    void elimina(int idSoggetto, const QString &dataRettifica);
    bool SoggettoEliminabile(const QString &idSoggetto);

private:
    bool modificato();
    void modifica(const QString &dataRettifica, int idSoggettoRegarch);
    void aggiornaSoggettoAO(int idSoggetto);
    bool stessiDati(int idNuovo, int idVecchio);
    QString denominazione();

    std::shared_ptr<Recordset> m_trovato;
    std::unique_ptr<sgnSoggetti_C> m_sgnSoggetti;
};
