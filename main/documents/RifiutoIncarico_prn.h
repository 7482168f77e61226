#pragma once

#include "main/documents/LetteraPrn.h"

#include <memory>

class CheckBox;
class LookUp;
class QLabel;
class QXTextBox;

// The refusal of a service a subject asked for; free print (a blank letter) whenever its
// toolbar is loaded. The service asked is remembered per subject.
class RifiutoIncarico_prn : public LetteraPrn
{
    Q_OBJECT
public:
    explicit RifiutoIncarico_prn(QWidget *parent = nullptr);

    bool OpenReport() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    void LoadToolbar() override;

    bool fnControlloSoggetto();
    void NessunCliente_Click();
    void CaricamentoSelezione();

    CheckBox *NessunCliente;
    QLabel *lbldenominazione, *lblPrestazioneRichiesta;
    QXTextBox *qxDenominazione, *QXPrestazioneRichiesta;
    std::shared_ptr<LookUp> m_LookUpSoggetto;

private:
    void ImpostaFiltri(ParameterCollection &parameters);
    void MemorizzaSelezione();
    qint64 idSoggetto() const;
};
