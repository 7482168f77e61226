#pragma once

#include "main/controls/frmGenericGrid.h"

class QLabel;
class Shape;

// The export of a report for the unit's portal: instance, stylesheet, page and PDF in a
// sub-folder of the folder the operator picks.
class grdSegnalazioniXBRL_F : public frmGenericGrid
{
    Q_OBJECT
public:
    explicit grdSegnalazioniXBRL_F(QWidget *parent = nullptr);

    void Init() override;
    void LoadToolbar() override;
    // The current row's report; a second request while one runs is ignored.
    Q_INVOKABLE void Genera();

    Shape *Shape1 = nullptr;
    QLabel *Label1 = nullptr;

protected:
    // The print grid: the same list, its own title, button and flags.
    grdSegnalazioniXBRL_F(QWidget *parent, bool stampa);
    void BtnNuovo_Click() override;
    void generazione(int flags, const QString &procedure);

private:
    bool m_stampa = false;
};
