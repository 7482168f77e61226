#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class KvValue;
class Recordset;

// The checks of the rows the engine has just written. Findings go to the host's error
// list, errors and warnings together, until the warnings are shown.
class Verifica_C
{
public:
    static constexpr int SubjectEntry = static_cast<int>(0x8004005A);
    static constexpr int ServiceEntry = static_cast<int>(0x8004005B);

    void verificaSoggetto(int idSoggetto);
    void verificaPrestazione(int idPrestazione);
    // The report extension of an archive subject version, just written: its values only.
    void verificaEstensione(int idSoggettoRegarch);
    // Shows what the checks of the running call found (the entries after the first primo);
    // true when the operation may be committed. The entries before stay in the list for
    // their caller, neither judged nor shown.
    bool vediWarning(int primo);
    // True when an error was collected after the first entries of the list: what an
    // operation found itself, not what an earlier one left.
    static bool erroriDopo(int primo);
    // The one date question of a consolidation run, asked before its first registration:
    // whether the run's earliest date lies before what the archive already holds. True
    // when there is nothing to ask or the operator goes on.
    bool confermaDateCiclo(const QString &primaData);

private:
    void verificaDataRettifica(int numero);
    // What in the archive is dated after a registration's date (its latest registration, the
    // latest rectification of another registration, the latest change of a subject), one
    // text each; numero and anno name the registration itself, Null for a new one.
    QStringList dateSuccessive(const KvValue &data, const KvValue &numero, const KvValue &anno);
    // Every text of the row under check fits its archive column and holds no control
    // character (a memo column may hold line breaks): the archive is a stored format and
    // nothing is cut. A cancellation writes no value and checks none.
    void verificaValori(int numero);
    std::shared_ptr<Recordset> query(const QString &sqlTemplate, const QList<KvValue> &values = {});
    // Reads the row to check; false when there is none.
    bool leggiRiga(const QString &sqlTemplate, const KvValue &id);
    // A column of the row under check.
    KvValue campo(const char *column);

    std::shared_ptr<Recordset> m_riga;
};
