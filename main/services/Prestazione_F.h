#pragma once

#include "main/common/ChangeTracking.h"
#include "platform/data/KvValue.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IRefresh.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class CheckBox;
class DatabaseConnection;
class FormControlsManager;
class KvError;
class LookUp;
class QLabel;
class QPushButton;
class QTreeWidget;
class QXTextBox;
class ResizeControl;
class TableRecord;
class TransactionManager;

// "Registrazione prestazione": one professional service of the working register with
// its clients and the persons they act for; opened on an editing copy it changes a
// registration of the archive, after the firm's PIN and a rectification date.
class Prestazione_F : public QWidget,
                      public IFormDataEntry,
                      public IRefresh,
                      public IRequestAbandon,
                      public IRequestToolbar,
                      public IResizable,
                      public IScrollable
{
    Q_OBJECT
public:
    explicit Prestazione_F(QWidget *parent = nullptr);
    ~Prestazione_F() override;

    // One person of the service: the stored row's key (0 for a row not yet stored), the
    // client, the person the client acts for (0 for none) and the link code.
    struct Persona
    {
        int IDDettaglioPrestazione = 0;
        int IDCliente = 0;
        int IDSoggetto = 0;
        QString CodiceLegame;
        bool operator==(const Persona &other) const = default;
    };

    bool Save() override;
    // Read and Delete report their failures; their answers are False.
    bool Read() override;
    bool Delete() override;
    void Init() override;
    void setBaseForm(FormBase *baseForm) override { m_base = baseForm; }
    FormBase *baseForm() override { return m_base; }
    void Refresh() override;
    bool authorizeAbandon() override;
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override;
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    ScrollObject *scroll() override { return m_scroll; }
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }

    // The persons panel: 0 idle, 1 inserting, 2 changing the selected row.
    int stato() const { return m_stato; }
    void setStato(int stato);
    const QList<Persona> &righePersone() const { return m_righePersone; }
    const QList<Persona> &righeEliminate() const { return m_righeEliminate; }
    bool personeModificate() const { return m_personeModificate; }
    FormControlsManager *controlsManager() const { return m_gestoreControlli.get(); }
    ChangeTracking &modifiche() { return m_modifiche; }

    void NonDeterminabile_B_Click();
    void lblDescrizioneSoggetto_Click();
    void NuovoConferma_B_Click();
    void ModificaAnnulla_B_Click();
    void Elimina_B_Click();
    void Persone_L_ItemClick();
    void InserisciSoggetto();

    QLabel *LblHeaders, *Label1, *lblDescrizioneSoggetto, *Numero_L, *Causale_L, *Valuta_L, *Totale_L;
    QXTextBox *RegistrazioneDel_T, *Numero_T, *Causale_T, *DataFinePrestazione_T, *Valuta_T, *Totale_T;
    CheckBox *NonDeterminabile_B;
    QTreeWidget *Persone_L;
    QLabel *Cliente_L, *Soggetto_L, *Legame_L, *DescrizioneLegame_L, *imgNuovoCliente, *ImgNuovoSoggetto;
    QXTextBox *Cliente_T, *Soggetto_T, *CodiceLegame_T;
    QWidget *DescrizioneLegame_S;
    QPushButton *NuovoConferma_B, *ModificaAnnulla_B, *Elimina_B;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QXTextBox *addBox(QWidget *frame, const char *name, const QRectF &place);
    QLabel *addLabel(QWidget *frame, const char *name, const QString &caption, const QRectF &place);
    void report(const KvError &error, const QString &procedure, bool passOn) const;
    // Runs a handler of the operator's: a failure is reported and shown.
    template<class Body> void handler(const QString &procedure, Body body);

    void Form_Load();
    bool archivio() const;
    int idPrestazioneRegarch() const;
    DatabaseConnection &connessione() const;
    TransactionManager &transazioni() const;

    // Look-ups and defaults.
    void lookupCausale();
    void lookupValuta();
    void lookupCliente();
    void lookupSoggetto();
    void lookupLegame();
    void l_Validated();
    void leggiDefault();
    void caricaProfessionista();
    LookUp &lookUp(const QString &name) const;

    // The persons panel.
    void abilitaSoggetti(bool enabled);
    void aggiornaLegame();
    void verificaPersona();
    void bf_FastInsert(const QString &controlName);
    void nr_CustomResize(double factorX, double factorY);
    void mostraPersona(int position);
    int posizioneSelezionata() const;

    // The persons in the tables.
    void leggiDettaglio();
    void salvaDettaglio();
    void cancellaDettaglio();
    void clear();

    // The number, the amount and the persons; with numeroSoltanto the number alone, the
    // one test that another workstation's save can make fail.
    void verifica(bool numeroSoltanto = false);
    // The next number after the highest in use.
    void proponiNumero();
    void verificaNumero();
    // Under the write lock: each person of the list is still in the register.
    void verificaPersone();
    // What a change of an archive registration touches besides its end date.
    struct Valori
    {
        QStringList campi;
        QList<Persona> persone;   // without their keys, in a fixed order
        bool operator==(const Valori &other) const = default;
    };
    Valori valoriAttuali() const;
    bool modificaDatiRegarch() const { return !(valoriAttuali() == m_caricati); }
    QString chiediDataRettifica();
    void aggiornaDatiNonRegarch();
    bool registrazioneFrazionata(int idPrestazioneRegarch);

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    std::unique_ptr<FormControlsManager> m_gestoreControlli;
    std::shared_ptr<LookUp> m_l;
    TableRecord *m_recPrestazione = nullptr;
    TableRecord *m_recDettaglio = nullptr;
    TableRecord *m_recTitolo = nullptr;
    QString m_nomeTabellaPrestazioni, m_nomeTabellaDettaglio, m_nomeTabellaTitolo;
    QList<Persona> m_righePersone, m_righeEliminate;
    bool m_personeModificate = false;
    int m_stato = 0;
    bool m_invitoStudio = false;
    Valori m_caricati;
    ChangeTracking m_modifiche;
    ResizeControl *ActiveResize;
};
