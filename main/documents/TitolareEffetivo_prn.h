#pragma once

#include "main/documents/LetteraPrn.h"

#include <memory>

class CheckBox;
class ListView;
class LookUp;
class OptionButton;
class QFrame;
class QLabel;
class QXTextBox;

// The declaration on the beneficial owner: a natural-person client for himself, or the
// legal representative of a company with its owner kind and the owners listed.
class TitolareEffetivo_prn : public LetteraPrn
{
    Q_OBJECT
public:
    explicit TitolareEffetivo_prn(QWidget *parent = nullptr);

    bool OpenReport() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;

    bool fnVerificaSelezione();
    void sbAggiornaRappresentanteLegale();
    QString leggiLegaleRappresentante(qint64 idSocieta);
    int tipoTitolare() const;
    void NessunCliente_Click();
    bool eventFilter(QObject *watched, QEvent *event) override;

    OptionButton *optPersonaFisica, *optSocietà;
    QLabel *lblCliente, *lblRappresentanteLegale, *Etichetta, *lblPerContoDi, *Label1;
    QXTextBox *QXCliente, *QXTitolare;
    CheckBox *NessunCliente;
    QFrame *pctDitta;
    OptionButton *optAgiscePerContoProprio, *optNonDeterminabile, *optAgirePerContoDi;
    ListView *ListaTitolari_L;
    std::shared_ptr<LookUp> m_LookUpCliente, m_LookUpTitolare;

private:
    void tipoCliente();
    void sbAbilitaTitolareEffettivo(bool enabled);
    void m_LookUpTitolare_Validated();
    void MemorizzaStampe(bool anteprima);
    void stampaCartaLibera();

    qint64 m_idRappresentante = 0;
};
