#pragma once

#include <QList>
#include <QString>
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
    // Shows what the checks found; true when the operation may be committed.
    bool vediWarning();

private:
    void verificaDataRettifica(int numero);
    std::shared_ptr<Recordset> query(const QString &sqlTemplate, const QList<KvValue> &values = {});

    std::shared_ptr<Recordset> m_riga;
};
