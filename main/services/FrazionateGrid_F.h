#pragma once

#include <functional>

#include "main/services/GrigliaSelezione_F.h"

// "Gestione frazionate": the small services with their split groups, linked, unlinked
// and given back to the automatic grouping by hand. A tick covers one row.
class FrazionateGrid_F : public GrigliaSelezione_F
{
    Q_OBJECT
public:
    explicit FrazionateGrid_F(QWidget *parent = nullptr);

    void Refresh() override { Rebinda(); }
    void Requery(const QString &) override { Rebinda(); }
    void Reset() override { Rebinda(); }

    void Collega();
    void Scollega();
    void CollegaAuto();
    // Forgets ticks and colours and requeries, grouping afresh.
    void Rebinda();

protected:
    QList<Pulsante> pulsanti() override;

private:
    // Takes the ticked services out of their groups and tells it in the words for one or more (%1).
    void sciogli(int modificatoUtente, const QString &procedure, const QString &una, const QString &piu);
    // Writes the ticked services' marks in one transaction, then requeries.
    // The marks written by aggiorna, in one transaction with the groups left behind.
    void scrivi(const std::function<void()> &aggiorna);
};
