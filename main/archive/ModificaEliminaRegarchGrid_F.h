#pragma once

#include "main/archive/GrigliaRegarch_F.h"

// The registrations in force: "Modifica" brings one back into the service form through
// the engine's copy, "Annulla" cancels it from a date after the firm's PIN.
class ModificaEliminaRegarchGrid_F : public GrigliaRegarch_F
{
    Q_OBJECT
public:
    explicit ModificaEliminaRegarchGrid_F(QWidget *parent = nullptr);

    // Every row in black, rectified ones too.
    quint32 coloreStato(const KvValue &) const override { return 0x000000; }
    void BtnElimina_Click() override;

protected:
    // "Modifica" and the grid's double click: the engine's copy in the service form.
    void modifica() override;
};
