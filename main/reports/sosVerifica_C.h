#pragma once

#include <QString>
#include <QStringList>

// Checks one suspicious-transaction report, section by section, for what the report to the
// financial intelligence unit cannot do without. Each anomaly is "SECTION;message".
class sosVerifica_C
{
public:
    // True when the checks ran to their end; a failed section does not stop the others.
    bool VerificaSegnalazione(qint64 idSegnalazione);
    bool EsisteAnomalie() const { return !m_anomalie.isEmpty(); }
    const QStringList &Anomalie() const { return m_anomalie; }
    QString AnomalieHtml() const;
    // Writes the page to a new file of the temporary folder on every read; throws on failure.
    QString UrlAnomalieHtml() const;

private:
    bool Segnalazione(qint64 id);
    bool SoggettoPrimario(qint64 id, qint64 &primario);
    bool SoggettCollegati(qint64 id, qint64 primario);
    bool Operazione(qint64 id, qint64 primario);
    bool Rapporto(qint64 id, qint64 primario);
    bool Note(qint64 id);
    // A code list of the report wizard: its kind in lckSosZoom and its caption there.
    struct CodiceElenco
    {
        int tipo;
        const char *caption;
    };
    void senzaCodici(const QString &section, const QString &field, const CodiceElenco &list);
    void legame(const char *table, const QString &condition, const char *typeColumn, const QString &section,
                const QString &missing, const CodiceElenco &list);
    void valori(const char *table, const QString &condition, const QString &section);
    void add(const QString &section, const QString &message) { m_anomalie << section + QLatin1Char(';') + message; }

    QStringList m_anomalie;
};
