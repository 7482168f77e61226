#pragma once

#include "main/controls/frmGenericGrid.h"

// The register's window: a report is changed in the wizard, deleted with its parts, or
// copied whole into a substitute report numbered after the highest of its year.
class sosSegnalazioniGrid_F : public frmGenericGrid
{
    Q_OBJECT
public:
    explicit sosSegnalazioniGrid_F(QWidget *parent = nullptr);

    void Init() override;
    void LoadToolbar() override;
    Q_INVOKABLE void Update() override;
    // The copy of the report as a substitute of the same year; its progressive.
    qint64 CreaSostitutiva(qint64 id);

    HoverControl *Sostituzione_B;

protected:
    void BtnModifica_Click() override;
    void BtnElimina_Click() override;

private:
    void Sostituzione_B_Click();
    // "Non ci sono elementi selezionati." when the grid stands on no row.
    bool nessunaRiga();
};
