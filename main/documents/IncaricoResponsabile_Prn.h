#pragma once

#include "main/documents/LetteraPrn.h"

#include <memory>

class LookUp;
class QFrame;
class QLabel;
class QXTextBox;

// The appointment letters of the staff whose surnames lie in a range.
class IncaricoResponsabile_Prn : public LetteraPrn
{
    Q_OBJECT
public:
    explicit IncaricoResponsabile_Prn(QWidget *parent = nullptr);

    bool OpenReport() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    bool fnControlloDati();

    QFrame *Frame1;
    QLabel *lbldadenominazione, *lbladenominazione;
    QXTextBox *qxdadenominazione, *qxadenominazione;
    std::shared_ptr<LookUp> m_LookUpDa, m_LookUpA;

private:
    void ImpostaFiltri(ParameterCollection &parameters);
};
