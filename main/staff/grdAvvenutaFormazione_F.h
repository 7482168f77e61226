#pragma once

#include "main/controls/frmGenericGrid.h"

class QAction;
class QMenu;

// The training plans for the declarations of completed training: the print button
// offers the preview on screen or the documents on disk for the current plan.
class grdAvvenutaFormazione_F : public frmGenericGrid
{
    Q_OBJECT
public:
    explicit grdAvvenutaFormazione_F(QWidget *parent = nullptr);

    void Init() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;

    // A row's activation does nothing here.
    Q_INVOKABLE void Stampa() {}
    Q_INVOKABLE void Update() override {}

    void mnuAnteprima_Click();
    void mnuSuDisco_Click();

    QMenu *mnuStampa;
    QAction *mnuAnteprima;
    QAction *mnuSuDisco;

private:
    void stampa(bool anteprima, const QString &procedure);
};
