#pragma once

#include <QString>

// The legal representative's data as stored in the working register.
struct DatiRappresentante
{
    QString Cognome = QStringLiteral(" ");
    QString Nome = QStringLiteral(" ");
    QString ComuneNascita = QStringLiteral(" ");
    QString SiglaProvinciaNascita = QStringLiteral(" ");
    QString DataNascita = QStringLiteral(" ");
    QString Sesso = QStringLiteral(" ");
    QString IndirizzoResidenza = QStringLiteral(" ");
    QString ComuneResidenza = QStringLiteral(" ");
    QString ProvinciaResidenza = QStringLiteral(" ");
    QString CodiceFiscale = QStringLiteral(" ");
    QString PaeseEsteroResidenza = QStringLiteral(" ");
    QString PaeseEsteroNascita = QStringLiteral(" ");
};

// The report extension of an archive subject: one row that follows the subject's version
// in force.
class sgnSoggetti_C
{
public:
    DatiRappresentante RecuperaRappresentante(int idRappresentante);
    void inserisci(int idNuovo);
    void modifica(int idNuovo, int idVecchio);
};
