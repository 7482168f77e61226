#pragma once

#include "main/documents/LetteraPrn.h"

#include <memory>

class CheckBox;
class LookUp;
class QLabel;
class QXTextBox;

// The professional's self-certification about one natural-person client.
class AutoArt30_prn : public LetteraPrn
{
    Q_OBJECT
public:
    explicit AutoArt30_prn(QWidget *parent = nullptr);

    bool OpenReport() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    bool fnControlloDati();
    void NessunCliente_Click();

    QLabel *lblDaCliente;
    QXTextBox *QXDaCliente;
    CheckBox *NessunCliente;
    std::shared_ptr<LookUp> m_LookUpCliente;

private:
    void ImpostaFiltri(ParameterCollection &parameters);
};
