#pragma once

#include "main/services/GrigliaPrestazioni_F.h"

class QAction;
class QMenu;

// "Registrazione prestazione": working services and archive registrations in force,
// opened, changed, deleted, registered one by one and printed.
class PrestazioneGrid_F : public GrigliaPrestazioni_F
{
    Q_OBJECT
public:
    // The window's title.
    static const QString Titolo;
    explicit PrestazioneGrid_F(QWidget *parent = nullptr);

    void Init() override;
    void LoadToolbar() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;

    // Registers the current working service alone in the archive.
    void Consolida();
    void Stampa_M_Click(int index);

    // The warning before registering a service that may belong to a split group.
    static QString AvvisoFrazionata();

    QMenu *Stampe_M;
    QAction *Stampa_M0;
    QAction *Stampa_M1;

protected:
    void BtnNuovo_Click() override;
    void modifica() override;
    void Timer1_Timer(int bookmark) override;

private:
    void impostaModifica(bool archivio, const KvValue &idRegarch);
};
