#pragma once

#include "main/search/SchedaPersona.h"
#include "platform/data/KvValue.h"
#include "platform/navigator/IFormFiltrable.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class CheckBox;
class FilterBase;
class FormControlsManager;
class KvError;
class LookUp;
class OptionButton;
class QFrame;
class QLabel;
class QPushButton;
class QXTextBox;
class ResizeControl;
class ScrollObject;

// The filter of the archive registrations grid: criteria on the registration and its
// service, on its client and on the person the client acted for, on three tabs, turned
// into one "FROM ..." text with the joins the criteria need and their WHERE clause.
class FiltroRicerca_f : public QWidget,
                        public IFormFiltrable,
                        public IRequestAbandon,
                        public IRequestToolbar,
                        public IResizable,
                        public IScrollable
{
    Q_OBJECT
public:
    explicit FiltroRicerca_f(QWidget *parent = nullptr);
    ~FiltroRicerca_f() override;

    // IFormFiltrable
    void ClearFilter() override {}
    FilterBase *baseFilter() override;
    void setBaseFilter(FilterBase *baseFilter) override;
    void Applyfilter() override;
    void Cancelfilter() override;
    bool supportCacheFilter() const override { return true; }
    void InitCacheFilter(const std::shared_ptr<ParameterCollection> &cache) override;
    void ResetCacheFilter(const std::shared_ptr<ParameterCollection> &cache) override;
    bool SaveCacheFilter(const std::shared_ptr<ParameterCollection> &cache) override;
    // IRequestAbandon, IRequestToolbar, IResizable, IScrollable
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }
    ScrollObject *scroll() override { return m_scroll; }

    // The text handed to the grid's filter: "FROM " with the joins and the WHERE clause.
    QString fnComponeComandoFiltro();

    // The handlers, as the controls run them.
    void sbAttivaFrame(bool prestazioni, bool clienti, bool soggetti);
    void sbAttivaIdentificazioneCliente();
    void sbAttivaIdenficazioneDirettaSoggetto();
    void sbRiproponeCodiceCliente();
    void sbRiproponeCodiceSoggetto();
    void codiceLasciato(QXTextBox *box);

    OptionButton *optAND, *optOR, *optPrestazione, *optClienti, *optSoggetti;
    QFrame *fraHandlePrestazione, *fraHandleClienti, *fraHandleSoggetto;

    // Services tab.
    QXTextBox *QXDaDataRegistrazione, *QXADataRegistrazione, *QXDaDataFinePrestazione, *QXADataFinePrestazione;
    QXTextBox *QXDaPrestazioneNr, *QXAPrestazioneNr, *QXPrestazione, *QXValutaOriginaria;
    QXTextBox *QXDaImportoPrestazione, *QXAImportoPrestazione, *QXCodiceCliente, *QXCodiceSoggettoPrestazione;
    QXTextBox *QXDaDataPrestazione, *QXADataPrestazione;
    QPushButton *cmdAltroPrestazione, *cmdAltroSoggetto;
    QLabel *lblDenominazioneCliente, *lblDescrizioneSoggetto;
    CheckBox *chkRegistrazioneUnImporto, *chkPiuSoggetti, *chkPiuImporti, *chkSoloClientiModAnnAnag;

    Persona clienti, soggetti;

    FormControlsManager &controlsManager() { return *m_FormControlsManager; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void sbCreateLookUp();
    std::shared_ptr<LookUp> fnCreateLookUpPrestazione();
    std::shared_ptr<LookUp> fnCreateLookUpValuta();
    void buildPrestazioni();
    void buildPersona(Persona &p, QFrame *tab, bool cliente);
    void ripropone(Persona &p, QXTextBox *codicePrestazione, QLabel *nomePrestazione);
    void report(const KvError &error, const QString &procedure, bool show);
    void handler(const QString &procedure, const std::function<void()> &body);

    // The build of the condition.
    void sbSviluppaFiltro();
    void sbAggiungiTabella(int table);
    bool fnTabellaUsata(const QString &table) const;
    QString literal(const QString &value) const;
    void add(int table, const QString &condition);
    void sbVerificaCondizioneDataCompresa(const QString &from, const QString &to, const QString &column, int table);
    void sbVerificaCondizioneProgressivoCompreso(const QString &from, const QString &to, const QString &column);
    void sbVerificaCondizioneImportoCompreso(const QString &from, const QString &to, const QString &column);
    void sbVerificaCondizionePrestazioneCliente(const QString &lookUp, const QString &column);
    void sbVerificaCondizioneTipoDoc(const QString &lookUp, const QString &column, int table);
    void sbVerificaCondizionePrestazioneTipoRegistrazione(bool excluded, const QString &kind);
    void sbVerificaCondizioneTestoFisso(const QString &text, const QString &column, int table, bool like);
    void sbVerificaCondizioneSesso(const Persona &p, const QString &column, int table);
    void sbVerificaTipoIdentificazione(const Persona &p, int table, const QString &column);
    void condizioniPersona(const Persona &p, const QString &alias, const QString &codeLookUp,
                           const QString &codeColumn, const QString &documentLookUp, LookUp *serviceLookUp, int table);
    void unisci(const QString &separator);

    QList<ChiaveFiltro> chiavi();

    QPointer<FilterBase> m_baseFilter;
    QPointer<ResizeHelper> m_resize;
    ScrollObject *m_scroll = nullptr;
    ResizeControl *ActiveResize;
    QLabel *LblHeaders;
    std::unique_ptr<FormControlsManager> m_FormControlsManager;
    std::shared_ptr<LookUp> m_LookUpPrestazioneCliente, m_LookUpPrestazioneSoggetto;
    QString strDelimitatore;
    QStringList colCondizioni;
    QSet<QString> colTabelle;
    QString strCondizione;
};
