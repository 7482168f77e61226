#pragma once

#include "main/controls/frmGenericGrid.h"
#include "platform/data/KvValue.h"

#include <functional>

class KvError;
class QAction;
class QMenu;

// "Identificazione cliente": the client list, from which a client is created, opened in
// the form of its kind, deleted, and printed.
class SoggettiGrid_F : public frmGenericGrid
{
    Q_OBJECT
public:
    explicit SoggettiGrid_F(QWidget *parent = nullptr);

    void Init() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    void LoadToolbar() override;
    // What "Modifica" does; the grid's double click.
    Q_INVOKABLE void Update() override;

    void BtnNuovo_Click() override;
    void BtnModifica_Click() override;
    void BtnElimina_Click() override;
    void Stampa_M_Click();
    void StampaTutti_M_Click();
    void Stampa_NC_Click();

    QMenu *Stampe_M;
    QAction *Stampa_M;
    QAction *StampaTutti_M;
    QAction *sep1;
    QAction *Stampa_NC;

private:
    void modifica();
    static QString sorgente(const char *procedure);
};
