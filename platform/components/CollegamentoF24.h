#pragma once

#include <QString>
#include <functional>
#include <memory>

// The integrated software's link for F24 payment delegations: it fetches one month's
// delegations into the table F24 and consolidates one into the archive. Its exchange
// folder is the setting PathOmnigest. Failures are thrown as KvError.
class CollegamentoF24
{
public:
    virtual ~CollegamentoF24() = default;

    // Afterwards F24 holds that month's delegations (Anno, Mese, Stato, Provenienza).
    virtual void ImportaMese(int mese, int anno) = 0;
    // data dd/mm/yyyy; a grouped row's delegation is its group's largest idF24. Afterwards
    // the delegation is in the archive and carries Stato 4.
    virtual void ConsolidaDelega(const QString &data, int idF24) = 0;

    // A new component, as the program installed it.
    static std::unique_ptr<CollegamentoF24> create();
    using Factory = std::function<std::unique_ptr<CollegamentoF24>()>;
    // Installs the maker; answers the one it replaces.
    static Factory setFactory(Factory factory);
};
