#pragma once

#include <QString>

// Writes and marks the rows of the archive registrations; keeps the number to write
// and the fraction counter of a split group between calls.
class Prestazioni_C
{
public:
    const QString &idProgressivo() const { return m_idProgressivo; }
    void setIdProgressivo(const QString &number) { m_idProgressivo = number; }
    bool frazionata() const { return m_frazionata; }
    void setFrazionata(bool split) { m_frazionata = split; }

    // One row for the current row of the working registration set; its idPrestazione, 0 when
    // nothing was written. idRettificato is 0 for a new registration.
    int inserisci(int idRettificato, const QString &dataRettifica);
    // Takes every row in force with the registration's number out of force.
    void modifica(int idPrestazione, const QString &dataRettifica);
    void elimina(int idPrestazione, const QString &dataRettifica);

private:
    void marca(int idPrestazione, const QString &dataRettifica, int stato, const QString &suffix);

    QString m_idProgressivo;
    bool m_frazionata = false;
    qint16 m_frazione = 0;
};
