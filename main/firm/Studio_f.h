/*
 * Presents the firm's data as a widget that its host drives through five interfaces: data entry,
 * abandon request, toolbar, resizing and scrolling. The host hands in the base form, the resize
 * helper and the scroll object, and the form only refers to them. Values live in the public boxes,
 * and m_modifiche tracks unsaved changes for the whole form. The private half is split into
 * loading and saving, the copy in the archive, look-ups with their proposals, consistency checks,
 * and the PIN section.
 */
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
class LookUp;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QXTextBox;
class ResizeControl;
class Shape;
class TableRecord;

// The firm's own record (the one row of Studio) with its copy in the archive, its
// checks before saving and the firm's PIN.
class Studio_f : public QWidget,
                 public IFormDataEntry,
                 public IRequestAbandon,
                 public IRequestToolbar,
                 public IResizable,
                 public IScrollable
{
    Q_OBJECT
public:
    // The form's unsaved changes.
    ChangeTracking &modifiche() { return m_modifiche; }
    explicit Studio_f(QWidget *parent = nullptr);
    // Defined out of line because m_controls is a unique_ptr to a type that is only forward
    // declared here. An inline or implicit destructor would have to delete an incomplete type and
    // would not compile in files that include this header.
    ~Studio_f() override;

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

    // Called back by the validation scripts.
    Q_INVOKABLE short ControlloCodiceFiscale(const QString &text);
    // Q_INVOKABLE puts both checks into the meta-object, where they are found by name at run time.
    // Renaming one or changing its parameters still compiles, but such a call then fails.
    Q_INVOKABLE short ControlloPartitaIVA(const QString &text);

    // The form keeps ownership of the controls manager and its share of the look-ups. The raw
    // pointers returned here don't prolong any lifetime, and they are null for as long as the
    // member behind them is empty.
    FormControlsManager *controlsManager() const { return m_controls.get(); }
    TableRecord *dataManager() const { return m_DataManager; }
    LookUp *lookUpTipoSoggetto() const { return m_LookUpTipoSoggetto.get(); }
    LookUp *lookUpComuneNascita() const { return m_LookUpComuneNascita.get(); }
    LookUp *lookUpComuneResidenza() const { return m_LookUpComuneResidenza.get(); }
    LookUp *lookUpProvinciaNascita() const { return m_LookUpProvinciaNascita.get(); }

    // The PIN section's button.
    void cmdImpostaPIN_Click();

    QXTextBox *QXCodiceFiscale, *QXCodicePIN, *QXPartitaIVA, *QXCognome, *QXDataNascita, *QXComuneDomicilio,
        *QXIndirizzoDomicilio, *QXSiglaProvincia, *QXNumeroFax, *QXSesso, *QXTipoSoggetto, *QXIndirizzoPostaElettronica,
        *QXComuneNascita, *QXSiglaProvinciaNascita, *QXStatoNascita, *QXNome, *QXNumeroIscrizioneAlbo, *QXCodiceUtente,
        *QXTelefono, *QXSediTrattamento;
    QCheckBox *chkRichiediPin, *chkConsolidamentoContestuale;
    QPushButton *cmdImpostaPIN;
    QLabel *lblDescrizioneSoggetto, *lblAzzeraPin, *LblHeaders;

private:
    void Form_Load();
    void track(QXTextBox *box, std::function<void()> followUp);
    void track(QCheckBox *box);
    void report(const KvError &error, const QString &procedure, bool collect = true) const;

    void sbInitializeDM();
    void sbCreateRecordStudio();
    bool fnLoadData();
    bool fnSaveData();
    void sbProponiProvinciaDomicilio();
    void sbProponiProvinciaNascita();
    void m_DataManager_AssignValueToControl();
    void mostraDescrizioneSoggetto();

    bool fnAggiornaStudioRegarch();
    bool fnAggiornamentoDatiStudio(int &idStudio, TableRecord &studio);

    void sbCreateValidators();
    void sbCreateLookUp();
    std::shared_ptr<LookUp> fnCreateLookUpTipoSoggetto();
    std::shared_ptr<LookUp> fnCreateLookUpSesso();
    void sbProponiDatiAnagrafici();
    void sbProponiCodiceFiscale();
    void ricontrollaDatiAnagrafici(bool conSesso);
    int fnRecuperaIdSesso(const QString &codice);
    QString fnDeterminaCodiceFiscale();
    int fnVerificaCoerenzaCodiceFiscale();
    bool fnVerificaCredenzialiProfessionista();
    int fnVerificaDatiProfessionista();
    int fnValidazioneDati();
    void m_LookUpComuneNascita_AfterRaiseZoom();
    void m_LookUpComuneResidenza_AfterRaiseZoom();

    void sbManageModifyPIN();
    void QXCodicePIN_Change();

    // QPointer becomes null by itself when the object it refers to is destroyed. The getters can
    // therefore return null both before the setters are called and after the host has gone.
    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    // A plain pointer, unlike m_controls: destroying the form does not by itself delete the
    // record, and dataManager() returns null until it is set.
    TableRecord *m_DataManager = nullptr;
    std::unique_ptr<FormControlsManager> m_controls;
    std::shared_ptr<LookUp> m_LookUpTipoSoggetto, m_LookUpProvinciaNascita, m_LookUpComuneResidenza,
        m_LookUpComuneNascita;
    ResizeControl *ActiveResize;
    ChangeTracking m_modifiche;
};
