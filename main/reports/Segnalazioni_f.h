#pragma once

#include "main/common/ChangeTracking.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"
#include "platform/os/KeyedCollection.h"

#include <QPointer>
#include <QWidget>
#include <QMap>
#include <QStringList>
#include <functional>
#include <optional>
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

// The older, printed suspicious-transaction report: a new one built from chosen archive
// services (state 0) or a report already made, to modify (state 3).
class Segnalazioni_f : public QWidget,
                       public IFormDataEntry,
                       public IRequestAbandon,
                       public IRequestToolbar,
                       public IResizable,
                       public IScrollable
{
    Q_OBJECT
public:
    // The sending details as the sending-details dialog shows and gives them back.
    struct EstremiSpedizione
    {
        bool Spedita = false;
        QString DataSpedizione;   // yyyymmdd or ""
        QString NoteInvio;
    };
    // Shows the sending-details dialog modally over parent; True on "OK" with the values
    // taken back, False on "Annulla" (the values are then not used).
    using ApriEstremiSpedizione = std::function<bool(QWidget *parent, EstremiSpedizione &estremi)>;
    static void setApriEstremiSpedizione(ApriEstremiSpedizione apri);

    // One person of a section: values keyed by field name.
    using Scheda = QMap<QString, KvValue>;
    // A section: person records keyed by their trimmed ID, the first one of a person kept.
    struct Quadro
    {
        QStringList chiavi;
        QList<Scheda> schede;
    };
    // The row check of the persons: usable, skipped for its states, or an error (collected).
    enum class Verifica { Usabile, Salta, Errore };

    explicit Segnalazioni_f(QWidget *parent = nullptr);
    ~Segnalazioni_f() override;

    bool Save() override;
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
    ScrollObject *scroll() override { return m_Scroll; }
    void setScroll(ScrollObject *scroll) override { m_Scroll = scroll; }

    ChangeTracking &modifiche() { return m_modifiche; }
    // What the form holds, for its opener and its tests.
    int statoForm() const { return m_StatoForm; }
    const KeyedCollection &cltID() const { return *m_cltID; }
    double importoTotale() const { return m_ImportoTotale; }
    bool spedita() const { return m_Spedita; }
    QString dataSpedizione() const { return m_DataSpedizione; }
    QString noteSpedizione() const { return m_NoteSpedizione; }

    void cmdDatiSpedizione_Click();
    void lblMotivoSegnalazione_Click();

    // The addressee block of the last new report ("" when the file is missing).
    static QString LeggiTestoDestinatario();
    // The denomination without the legal form at its end; both come back trimmed.
    static QString fixNaturaGiuridica(QString &denominazione, QString &naturaGiuridica);
    static QString percorsoDestinatario();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sbCreateValidators();
    void sbCreateLookUp();
    void sbInitializeDM();
    bool sbAcquisizioneParametri();
    bool fnLoadData();
    void sbSuggestData();
    void sbProposeOldData();
    void sbRecuperaCaratteristicheVecchiaSegnalazione();
    void sbShowData(int idSegnalazione, QString &caratteristiche, QString &motivo);
    void sbDeterminateSegnalationType();
    void sbProponeTipologiaSegnalazione(int numero, const QString &data);
    void sbVisualizzazioneEstremiSpedizione();
    void sbZoomMotivoSegnalazione();
    void m_base_Zoom(const QString &controlName);

    // The proposals from the archive services.
    void sbProponiCaratteristiche(QString &data);
    void sbProponiDate(const QString &dataPrestazione);
    // The condition on the table alias that keeps the rows of the registrations (number and
    // year) of m_cltID, with its values.
    QString fnElencoProgressivi(const QString &alias, QList<KvValue> &values);
    std::shared_ptr<Recordset> fnRecordSetDatiProposizione();
    static bool fnRecordValido(Recordset &rows);
    static QString fnSuggestSubject(Recordset &rows);

    // The persons of the report, sorted into its sections.
    std::shared_ptr<Recordset> fnRecordSetElencoClientiCoinvolti();
    Verifica fnVerifyRecord(Recordset &rows);
    bool fnPaeseEstero(const QString &siglaProvincia);
    static QString fnValoreNonPrevisto(const QString &text, bool estero);
    static QString fnSesso(const KvValue &idSesso);
    Scheda fnRecuperoDatiClienti(Recordset &rows);
    std::optional<Scheda> fnRiempimentoInformazioniSoggetto(Recordset &rows);
    std::optional<Scheda> fnRecuperoDatiRappresentanteLegale(Recordset &rows, const Scheda &soggetto);
    static void sbAggiungeAlQuadro(Quadro &quadro, const Scheda &scheda);
    bool fnRecuperoDatiQuadri(Quadro &d, Quadro &e, Quadro &f);

    // The save.
    bool fnValidazioneDati();
    bool fnVerificaNumeroIdentificazione();
    bool fnVerificaDestinatario();
    bool fnSaveData();
    bool fnSalvataggioDatiDM(int idStudioRegarch, TableRecord &studio);
    bool fnAggiornamentoDatiDM();
    bool fnSaveDataMemo();
    bool fnSalvataggioLegamiSegnalazione();
    bool fnSalvataggioDatiQuadri();
    bool fnSalvataggioDatiQuadro(const QString &tabella, const Quadro &quadro,
                                 const QList<QPair<const char *, const char *>> &colonne);
    void sbEsegueReport();
    void ScriviTestoDestinatario();
    int annoSegnalazione() const;

    void report(const KvError &error, const QString &procedure, bool flag) const;
    void reportAndShow(const KvError &error, const QString &procedure) const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_Scroll;
    std::unique_ptr<FormControlsManager> m_ControlsManager;
    std::unique_ptr<TableRecord> m_DataManager;
    // Handed over by the opener: the widening is seen by it too.
    std::shared_ptr<KeyedCollection> m_cltID;
    // -1 until the parameters were read: such a form loads nothing and saves nothing.
    int m_StatoForm = -1;
    bool m_Iniziale = false;
    bool m_Spedita = false;
    QString m_DataSpedizione;
    QString m_NoteSpedizione;
    int m_idVecchiaSegnalazione = 0;
    int m_NumeroVecchiaSegnalazione = 0;
    // The report of state 3 was read: only then may it be saved.
    bool m_Caricata = false;
    // A save is running: a second one meanwhile does nothing.
    bool m_Salvataggio = false;

    // What the proposals remember for the form's life.
    double m_ImportoTotale = 0;
    QString m_UltimaIntestazione;
    QString m_UltimoCliente;
    KeyedCollection m_ChiaviMultiple;

    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
    QFrame *fraContenitore;
    Shape *shSep1;
    QLabel *shCap1;
    Shape *shSep2;
    QLabel *shCap2;
    QLabel *lblTipologiaSegnalazione;
    QLabel *lblDestinatario;
    QXTextBox *QXDestinatario;
    QLabel *lblDataSegnalazione;
    QXTextBox *QXDataSegnalazione;
    QLabel *lblDataInvio;
    QXTextBox *QXDataInvio;
    QPushButton *cmdDatiSpedizione;
    QLabel *lblNumeroIdentificativo;
    QXTextBox *QXNumeroIdentificativo;
    QLabel *lblNumeroSegnalanti;
    QXTextBox *QXNumeroSegnalanti;
    QLabel *lblDataOperazione;
    QXTextBox *QXDataOperazione;
    QLabel *lblLuogoSegnalazione;
    QXTextBox *QXLuogoSegnalazione;
    QLabel *lblCaratteristiche;
    QXTextBox *txtCaratteristiche;
    Shape *shNota;
    QLabel *Label4;
    QLabel *lblMotivoSegnalazione;
    QXTextBox *txtMotivoSegnalazione;
    QLabel *Label1;
    ResizeControl *ActiveResize1;
    ChangeTracking m_modifiche;
};
