#pragma once

#include <QString>

// Writes and marks the rows of the archive registrations; keeps the number to write
// and the fraction counter of a split group between calls.
class Prestazioni_C
{
public:
    const QString &idProgressivo() const { return m_idProgressivo; }
    int annoProgressivo() const { return m_annoProgressivo; }
    // The number to write and the year it was drawn in.
    void setIdProgressivo(const QString &number, int year = 0)
    {
        m_idProgressivo = number;
        m_annoProgressivo = year;
    }
    bool frazionata() const { return m_frazionata; }
    void setFrazionata(bool split) { m_frazionata = split; }

    // One row for the current row of the working registration set; its idPrestazione, 0 when
    // nothing was written. idRettificato is 0 for a new registration.
    int inserisci(int idRettificato, const QString &dataRettifica);
    // A registration: its number and the year the number was drawn in.
    struct Registrazione
    {
        QString numero;
        int anno = 0;
    };
    // The registration of an archive row; refuses a row the update of the archive has not
    // given its year, since its number alone names a registration of every year.
    static Registrazione registrazione(int idPrestazione);
    // Takes every row in force of the registration (its number in its year) out of force.
    void modifica(int idPrestazione, const QString &dataRettifica);
    void elimina(int idPrestazione, const QString &dataRettifica);

private:
    void marca(int idPrestazione, const QString &dataRettifica, int stato, const QString &suffix);

    QString m_idProgressivo;
    int m_annoProgressivo = 0;
    bool m_frazionata = false;
    qint16 m_frazione = 0;
};
