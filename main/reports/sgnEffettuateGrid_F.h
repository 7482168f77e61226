#pragma once

#include "main/controls/frmGenericGrid.h"

// "Segnalazioni effettuate": the older reports made, each modified, deleted or printed
// (the toolbar's print button) from its row.
class sgnEffettuateGrid_F : public frmGenericGrid
{
    Q_OBJECT
public:
    explicit sgnEffettuateGrid_F(QWidget *parent = nullptr);

    void Init() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    Q_INVOKABLE void Update() override;

protected:
    void BtnModifica_Click() override;
    void BtnElimina_Click() override;

private:
    // Hands the current row's report to the class with the state of the form.
    void sbImpostaParametri(int stato);
    void sbGestioneVariazione(int stato);
    static QString sorgente(const char *procedure);
};
