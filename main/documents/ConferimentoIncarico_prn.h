#pragma once

#include "main/documents/LetteraPrn.h"

#include <memory>

class CheckBox;
class HoverControl;
class LookUp;
class QLabel;
class QListWidget;
class QXTextBox;

// The engagement letter: the client, its legal representative from the register, the
// activities ticked and two free texts, remembered per client in selezioneutente.
class ConferimentoIncarico_prn : public LetteraPrn
{
    Q_OBJECT
public:
    explicit ConferimentoIncarico_prn(QWidget *parent = nullptr);

    bool OpenReport() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;

    void m_LookUpCliente_Validated();
    void NessunCliente_Click();
    bool fnControlloDati();
    QString ComponiElencoAttività() const;

    QLabel *lblCliente, *lblAmministratore;
    QXTextBox *QXCliente, *QXAmministratore, *QXAltro, *Fondi_T;
    HoverControl *imgSelectAll, *imgUnselect;
    QListWidget *lstElencoPrestazioni;
    CheckBox *NessunCliente;
    std::shared_ptr<LookUp> m_LookUpCliente, m_LookUpAmministratore;

private:
    void CaricamentoAttivita();
    void SelezionaElemento(qint64 id);
    void MemorizzaSelezione();
    void CaricamentoSelezione();
    int RecuperaDatiCliente(qint64 id);
    void MemorizzaStampe(bool anteprima);
    void sbSuggerimentoAmministratore();
    qint64 idCliente() const;
};
