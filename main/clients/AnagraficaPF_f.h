#pragma once

#include "main/common/ChangeTracking.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CheckBox;
class FormControlsManager;
class KvError;
class LookUp;
class OptionButton;
class QLabel;
class QXTextBox;
class ResizeControl;
class TableRecord;

// "Identificazione persone fisiche": a natural-person client of the register, with its
// identification and document; a change to a client the archive holds is recorded in the
// archive after the firm's PIN and a rectification date.
class AnagraficaPF_f : public QWidget,
                       public IFormDataEntry,
                       public IRequestAbandon,
                       public IRequestToolbar,
                       public IResizable,
                       public IScrollable
{
    Q_OBJECT
public:
    explicit AnagraficaPF_f(QWidget *parent = nullptr);
    ~AnagraficaPF_f() override;

    bool Save() override;
    // Answers False in every case; failures are in the error reporter.
    bool Read() override;
    bool Delete() override;
    void Init() override;
    void setBaseForm(FormBase *baseForm) override { m_base = baseForm; }
    FormBase *baseForm() override { return m_base; }
    bool authorizeAbandon() override;
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    ScrollObject *scroll() override { return m_scroll; }
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }

    // Called back by the tax-code script.
    Q_INVOKABLE short ControlloCodiceFiscale(const QString &text);

    ChangeTracking &modifiche() { return m_modifiche; }
    FormControlsManager *controlsManager() const { return m_controls.get(); }
    TableRecord *dataManager() const { return m_DataManager; }
    LookUp *lookUpComuneNascita() const { return m_LookUpComuneNascita.get(); }
    LookUp *lookUpComuneResidenza() const { return m_LookUpComuneResidenza.get(); }
    LookUp *lookUpCapResidenza() const { return m_LookupCapResidenza.get(); }
    LookUp *lookUpProvinciaResidenza() const { return m_LookUpProvinciaResidenza.get(); }
    LookUp *lookUpSiglaProvinciaResidenza() const { return m_LookUpSiglaProvinciaResidenza.get(); }
    LookUp *lookUpSiglaProvinciaNascita() const { return m_LookUpSiglaProvinciaNascita.get(); }
    LookUp *lookUpTipoDocumento() const { return m_LookUpTipoDocumento.get(); }

    // The checks before saving: the OR of their codes.
    int fnValidazioneDati();

    // Boxes in tab order.
    QXTextBox *QXCodiceFiscale, *QXNome, *QXCognome, *QXDataNascita, *QXComuneNascita, *QXSiglaProvinciaNascita,
        *QXPaeseEsteroNascita, *QXIndirizzoResidenza, *QXCAPResidenza, *QXComuneResidenza, *QXProvinciaResidenza,
        *QXSiglaProvinciaResidenza, *QXPaeseEsteroResidenza, *QXAttivitàSvolta, *CaricaPubblica_T, *QXDataIdentificazione,
        *QXTipoDocumento, *QXNumeroDocumento, *QXRilasciatoDa, *QXDataRilascio, *QXInformazioniAcquisiteDa,
        *QXNaturaGiuridicaPF;
    CheckBox *chkDittaIndividuale, *Esposta_B;
    OptionButton *optSessoM, *optSessoF, *optIdentificazioneDiretta, *optIdentificazioneIndiretta;
    QLabel *LblHeaders, *lblDescrizioneTipoDocumento, *CaricaPubblica_L, *lblInformazioniAcquisiteDa;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *label(const char *name) const;
    void track(QXTextBox *box, std::function<void()> followUp);
    // A check box's value as text: press and release stand for entry and exit.
    void track(CheckBox *box);
    void report(const KvError &error, const QString &procedure, bool show = false) const;
    // Reports a check's failure or warning (kind 1 or 0) under the check's name.
    void segnala(const QString &check, const QString &message, int kind) const;

    void Form_Load();
    void sbInitializeDM();
    bool fnLoadData();
    void sincronizzaomnigest();
    void sbAssociazioneCampiSganciati();
    void sbClearFields();
    int fnIDTipoIdentificazione(const QString &codice);

    int fnVerificaSoggettoGiàPresente();
    int fnVerificaCampoSessoIndicato();
    int fnVerificaCoerenzaCodiceFiscale();
    int fnVerificaMancanza(QXTextBox *box, const QString &check, const QString &message);
    QString fnDeterminaCodiceFiscale();

    void sbCreateValidators();
    QString fnCondizioneIdentificazioneDiretta() const;
    QString fnCondizioneIdentificazioneIndiretta() const;
    void sbCreateLookUp();
    void sbDescrizioneTipoDocumento();
    void sbProposizioneDatiComuneResidenza();
    void sbProposizioneDatiProvinciaResidenza();
    void zoom(LookUp *lookUp, const QString &procedure, std::function<void()> writeBack);

    QString sessoScelto() const;
    void ricontrollaDatiAnagrafici();
    void sbProponiCodiceFiscale();
    void sbProponiDatiAnagrafici();
    void sbProponeProvinciaNascita();
    void sbProponeComuneResidenza();
    void sbProponeProvinciaResidenza();
    void regolaP();
    void sbAttivaIdentificazioneDiretta(bool diretta);
    void sbAzzeraDatiGiuridici();
    void sbAzzeraDatiIndiretti();
    void sbAzzeraValidatori(const QStringList &names);
    void optIdentificazioneDiretta_Click();
    void optIdentificazioneIndiretta_Click();
    void chkDittaIndividuale_Click();
    void Esposta_B_Click();

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    TableRecord *m_DataManager = nullptr;
    std::unique_ptr<FormControlsManager> m_controls;
    std::shared_ptr<LookUp> m_LookUpComuneNascita, m_LookUpComuneResidenza, m_LookupCapResidenza,
        m_LookUpProvinciaResidenza, m_LookUpSiglaProvinciaResidenza, m_LookUpSiglaProvinciaNascita, m_LookUpTipoDocumento;
    bool m_bInLettura = false;
    ResizeControl *ActiveResize1;
    ChangeTracking m_modifiche;
};
