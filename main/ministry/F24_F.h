#pragma once

#include "main/controls/frmGenericGrid.h"
#include "platform/data/KvValue.h"

#include <memory>

class CollegamentoF24;
class QGroupBox;
class QLabel;

// The F24 payment delegations of one month as the integrated software hands them over:
// "Visualizza" asks the month and fetches it, "Consolida" enters the current delegation
// into the archive after the firm's PIN and a date.
class F24_F : public frmGenericGrid
{
    Q_OBJECT
public:
    explicit F24_F(QWidget *parent = nullptr);
    ~F24_F() override;

    void Init() override;
    void LoadToolbar() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;

    int annoRicordato() const { return m_anno; }
    int meseRicordato() const { return m_mese; }

    QGroupBox *Legenda;

private:
    // False when the press stops before anything is asked (nothing to requery).
    bool Visualizza();
    bool Consolida();
    void requery();
    // An empty list of a month whose delegations were stored says why they are not listed.
    void sbAvvisaMeseVuoto();
    // The statement with the period shown in place of the class's year 0 and month 0.
    QString periodo(const QString &sql) const;
    CollegamentoF24 &collegamento();
    KvValue cellaCorrente(const QString &fieldName) const;

    int m_anno = 0;
    int m_mese = 0;
    std::unique_ptr<CollegamentoF24> m_collegamento;
    QList<QLabel *> m_figure;
};
