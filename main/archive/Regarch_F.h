#pragma once

#include "main/archive/GrigliaRegarch_F.h"

class QAction;
class QGroupBox;
class QMenu;

// "Consultazione archivio": every archive registration coloured by its state, with the
// legend of the colours, the registration of the current row in the side panel, the
// service cards of the current row or of all rows shown, and the short guide.
class Regarch_F : public GrigliaRegarch_F
{
    Q_OBJECT
public:
    explicit Regarch_F(QWidget *parent = nullptr);

    // Superseded grey, cancelled red, changed name blue, any other black.
    quint32 coloreStato(const KvValue &stato) const override;

    // The window's title is the class's; its header stays "Consultazione archivio".
    void Init() override;
    void Refresh() override {}
    void LoadToolbar() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;

    void mnuCorrente_Click();
    void mnuTutte_Click();

    QGroupBox *Frame1;
    QMenu *mnuStampa;
    QAction *mnuCorrente;
    QAction *mnuTutte;

private:
    // The service card of the registrations listed (ids joined by ",").
    void stampaSchede(const QString &ids);
};
