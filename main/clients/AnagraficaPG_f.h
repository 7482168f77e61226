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

class FormControlsManager;
class KvError;
class ListView;
class LookUp;
class QLabel;
class QToolButton;
class QXTextBox;
class ResizeControl;
class TableRecord;

// "Identificazione persone giuridiche": a legal-person client of the register with its
// registered office, domicile, identification, legal representative and beneficial
// owners; a change to a client the archive holds is recorded in the archive after the
// firm's PIN and a rectification date.
class AnagraficaPG_f : public QWidget,
                       public IFormDataEntry,
                       public IRequestAbandon,
                       public IRequestToolbar,
                       public IResizable,
                       public IScrollable
{
    Q_OBJECT
public:
    explicit AnagraficaPG_f(QWidget *parent = nullptr);
    ~AnagraficaPG_f() override;

    bool Save() override;
    // Answers False in every case; failures are in the error reporter.
    bool Read() override;
    bool Delete() override;
    void Init() override;
    void setBaseForm(FormBase *baseForm) override;
    FormBase *baseForm() override { return m_base; }
    bool authorizeAbandon() override;
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    ScrollObject *scroll() override { return m_scroll; }
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }

    // Called back by the validation rules: 0 when right.
    Q_INVOKABLE short ControlloPartitaIVA(const QString &text);
    // A legal person's tax code is right as a VAT number (11 digits) or as a tax code of
    // 16 characters.
    Q_INVOKABLE short ControlloCodiceFiscale(const QString &text);

    ChangeTracking &modifiche() { return m_modifiche; }
    FormControlsManager *controlsManager() const { return m_controls.get(); }
    TableRecord *dataManager() const { return m_DataManager; }
    LookUp *lookUpTitolare() const { return m_LookUpTitolare.get(); }
    LookUp *lookUpComuneRes() const { return m_LookUpComuneRes.get(); }
    LookUp *lookUpComuneSedeLegale() const { return m_LookUpComuneSedeLegale.get(); }
    LookUp *lookUpCapResidenza() const { return m_LookupCapResidenza.get(); }
    LookUp *lookUpCapSedeLegale() const { return m_LookupCapSedeLegale.get(); }
    LookUp *lookUpProvinciaRes() const { return m_LookUpProvinciaRes.get(); }
    LookUp *lookUpProvinciaSedeLegale() const { return m_LookUpProvinciaSedeLegale.get(); }

    // The checks before saving: the OR of their codes.
    int fnValidazioneDati();
    // Fills the owners' list from the register.
    void visualizzaDatiTitolareEffettivo();

    // Boxes in tab order.
    QXTextBox *QXPartitaIVA, *QXCodiceFiscale, *qxDenominazione, *QXNaturaGiuridica, *QXSigla, *QXSettoreInteresse,
        *QXDataCostituzione, *QXDataIdentificazione, *QXInformazioniAcquisiteDa, *QXIndirizzoRes, *QXCAPRes, *QXComuneRes,
        *QXProvinciaRes, *QXSiglaProvinciaRes, *QXPaeseEsteroRes, *QXIndirizzoLegale, *QXCAPSedeLegale, *QXComuneLegale,
        *QXProvinciaLegale, *QXSiglaProvinciaLegale, *QXPaeseEstero;
    QXTextBox *QXRappresentanteLegale, *QXTitolareTemp;
    QToolButton *imgNuovoUfficio, *NuovoTitolareEffettivo_I;
    ListView *ListaTitolari_L;
    QLabel *LblHeaders, *lblDescrizioneCodiceFiscale, *lblIndirizzoCompleto, *lblAttivitàLavorativa, *lblPerContoDi,
        *lblRimuoviTitolare;

    void imgNuovoUfficio_Click();
    void NuovoTitolareEffettivo_I_Click();
    void ListaTitolari_L_Click();
    void lblRimuoviTitolare_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *label(const char *name) const;
    void track(QXTextBox *box, std::function<void()> followUp);
    // Runs a proposal when the box gets the focus, before or after its text is remembered.
    void propose(QXTextBox *box, const QString &procedure, std::function<void()> proposal);
    void report(const KvError &error, const QString &procedure, bool show = false) const;
    void segnala(const QString &check, const QString &message, int kind) const;

    void Form_Load();
    void sbInitializeDM();
    bool fnLoadData();
    void sincronizzaomnigest();
    bool verificaSeSalvare();
    void sbAssociazioneCampiSganciati();
    void sbClearFields();

    int fnVerificaSocietàGiàPresente();
    // 48 after the warning when the box is blank, else the passing code.
    int fnVerificaMancanza(QXTextBox *box, const QString &check, const QString &message, int passed = 0);

    void sbCreateValidators();
    QString fnScriptNaturaGiuridica() const;
    void sbCreateLookUp();
    std::shared_ptr<LookUp> fnCreateLookUpNaturaGriuridica();
    std::shared_ptr<LookUp> fnCreateLookUpRappresentanteLegale();
    void zoom(LookUp *lookUp, const QString &procedure, std::function<void()> writeBack);

    // One address block's boxes and look-ups.
    struct Blocco
    {
        QXTextBox *cap, *comune, *provincia, *sigla;
        std::shared_ptr<LookUp> AnagraficaPG_f::*lookUpCap, AnagraficaPG_f::*lookUpComune,
            AnagraficaPG_f::*lookUpProvincia, AnagraficaPG_f::*lookUpSigla;
    };
    Blocco bloccoResidenza() const;
    Blocco bloccoLegale() const;
    void sbProposizioneDatiComune(const Blocco &blocco);
    void sbProposizioneDatiProvincia(const Blocco &blocco);
    void sbProponeComune(const Blocco &blocco);
    void sbProponeProvincia(const Blocco &blocco);
    void regolaP(const Blocco &blocco);

    void sbVisualizzaDatiRappresentante();
    void QXRappresentanteLegale_Change();
    void sbUpdateDatiTitolareEffettivo();
    void insNuovaAnagrafica();
    // Appends an owner by id with the code of its kind; an owner already listed stays once.
    void sbAggiungiTitolare(qint64 idSoggetto, const QString &denominazione);
    QString fnGetCodiceFiscale(qint64 idSoggetto);
    void m_LookUpTitolare_Validated();
    void QXTitolareTemp_GotFocus();
    // Hides and empties the box that receives a new owner.
    void hideTitolareTemp();
    void m_base_FastInsert(const QString &controlName);
    void m_base_RecordCreated(QWidget *control, const KvValue &key, const QString &description);

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    TableRecord *m_DataManager = nullptr;
    std::unique_ptr<FormControlsManager> m_controls;
    std::shared_ptr<LookUp> m_LookUpTitolare, m_LookUpComuneSedeLegale, m_LookUpProvinciaSedeLegale, m_LookUpComuneRes,
        m_LookUpProvinciaRes, m_LookupCapSedeLegale, m_LookupCapResidenza, m_LookUpSiglaProvinciaRes,
        m_LookUpSiglaProvinciaSedeLegale;
    ResizeControl *ActiveResize1;
    ChangeTracking m_modifiche;
};
