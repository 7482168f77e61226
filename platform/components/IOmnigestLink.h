#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

// The link component of the firm's integrated management software: it imports the
// software's clients into the register, compares them with it, judges whether a client's
// data are complete and consolidates imported clients into the archive. Its exchange
// folder is the setting PathOmnigest. Failures are thrown as KvError.
class IOmnigestLink
{
public:
    // Column of Soggetto -> the value the integrated software holds where it differs from
    // the stored client, in the software's order; "CodiceFiscale" when the tax code differs.
    using Differences = QList<QPair<QString, KvValue>>;

    virtual ~IOmnigestLink() = default;

    virtual void Importa() = 0;
    // 1 to 7.
    virtual void ImpostaProcedura(int procedura) = 0;
    virtual void VerificaStato(int idSoggetto) = 0;
    // Null when the client does not differ.
    virtual std::shared_ptr<Differences> Sincronizza(int idSoggetto) = 0;
    virtual QString DescrizioneConsolidamento(int idSoggetto) = 0;
    virtual void Consolida(const QString &data, const QString &descrizione, int idSoggetto) = 0;
    virtual bool DatiCompleti(int idSoggetto) = 0;

    // A new component, as the program installed it (the forms create one per use).
    static std::unique_ptr<IOmnigestLink> create();
    using Factory = std::function<std::unique_ptr<IOmnigestLink>()>;
    // Installs the maker; answers the one it replaces.
    static Factory setFactory(Factory factory);
};
