#pragma once

#include "main/common/ChangeTracking.h"
#include "platform/data/KvValue.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class FormControlsManager;
class KvError;
class QFrame;
class QLabel;
class QPushButton;
class QXTextBox;
class Recordset;
class ResizeControl;
class Shape;
class TableRecord;

// "Comunicazione al MEF": one communication to the Ministry of Economy and Finance of a
// cash-limit infringement noticed in archived services. A new one is opened from the
// ticked registrations, widened to every archive row of their numbers, and proposed its
// number, date, services text and legal reference; saving writes it, its archive rows and
// a copy of the firm's archived data in one transaction and prints it. A stored one is
// reopened to record its sending.
class ComunicazioniMEF_f : public QWidget,
                           public IFormDataEntry,
                           public IRequestAbandon,
                           public IRequestToolbar,
                           public IResizable,
                           public IScrollable
{
    Q_OBJECT
public:
    // Mode after a new communication has been saved.
    static constexpr int Creata = 2;
    // The first date of the 2007 decree's rules, yyyymmdd.
    static constexpr int InizioDlgs231 = 20080430;
    static const QString NumeroUsato;

    explicit ComunicazioniMEF_f(QWidget *parent = nullptr);
    ~ComunicazioniMEF_f() override;

    bool Save() override;
    bool Read() override;
    bool Delete() override { return false; }
    void Init() override;
    void setBaseForm(FormBase *baseForm) override;
    FormBase *baseForm() override;
    bool authorizeAbandon() override;
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override;
    ResizeHelper *resizeHelper() override;
    QObject *resizer() override;
    ScrollObject *scroll() override;
    void setScroll(ScrollObject *scroll) override;

    ChangeTracking &modifiche() { return m_modifiche; }
    // The archive rows the communication names (new mode), in order.
    const QList<qint64> &Prestazioni() const { return m_prestazioni; }
    // The sending values, stored with the next save.
    bool Spedita() const { return m_spedita; }
    QString DataSpedizione() const { return m_dataSpedizione; }
    QString NoteInvio() const { return m_noteInvio; }

    void sbAggiustaEtichetteNorma(const QString &data);
    void sbZoomViolazione();
    void sbZoomDestinatario();
    void m_base_Zoom(const QString &controlName);
    void cmdDatiSpedizione_Click();

    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
    QFrame *fraContenitore;
    Shape *shSep1;
    QLabel *shCap1;
    QLabel *ldbDestinatario;
    QXTextBox *Destinatario;
    QLabel *lblNumeroIdentificativo;
    QXTextBox *QXNumeroIdentificativo;
    QXTextBox *IDComunicazione_T;
    QLabel *lblDataSegnalazione;
    QXTextBox *DataSegnalazione_T;
    QWidget *Picture1;
    QPushButton *cmdDatiSpedizione;
    Shape *shSep2;
    QLabel *shCap2;
    Shape *Shape1;
    QLabel *lblTitoloDlgs;
    QLabel *lblTestoDlgs;
    QLabel *Label1;
    QXTextBox *Prestazione_T;
    QLabel *Violazione_L;
    QXTextBox *Violazione_T;
    QLabel *lblCaratteristiche;
    QXTextBox *Allegati_T;
    QLabel *Label3;
    ResizeControl *ActiveResize;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createValidator();
    void allarga();
    void sbProponiCaratteristiche(QString &dataMassima);
    std::shared_ptr<Recordset> fnRecordSetDatiProposizione();
    void sbGeneraIntestazione(QString &testo, const QString &numero, const QString &descrizione);
    void sbAggiungeCliente(QString &testo, const QString &numero, Recordset &riga);
    static QString fnSuggestSubject(Recordset &riga);
    bool fnRecordValido(Recordset &riga);
    void sbProponiNumeroSegnalazione();
    bool fnValidazioneDati();
    QString erroreData(const QString &text) const;
    bool fnVerificaNumeroIdentificazione();
    bool numeroUsato(qint64 numero) const;
    // The number box still holds the number the form proposed.
    bool numeroProposto() const;
    void rinumeraSeUsato();
    bool SaveData();
    void ReverseStudio(qint64 idComunicazione);
    void report(const KvError &error, const QString &procedure, bool flag) const;
    void reportAndShow(const KvError &error, const QString &procedure) const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    std::unique_ptr<TableRecord> m_record;
    std::unique_ptr<FormControlsManager> m_controls;
    QList<qint64> m_prestazioni;
    QString m_chiaveIntestazione;
    QString m_chiaveSoggetto;
    QString m_numeroProposto;
    QString m_avvisoNumero;   // the number given in place of the proposed one, for the operator
    bool m_spedita = false;
    QString m_dataSpedizione;
    QString m_noteInvio;
    ChangeTracking m_modifiche;
};
