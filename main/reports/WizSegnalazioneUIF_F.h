#pragma once

#include "main/common/ChangeTracking.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class HoverControl;
class Pagina_C;
class KvError;
class ListView;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QXTextBox;
class Recordset;
class ResizeControl;
class TableRecord;
class WebBrowser;
class Wizard_C;
class ZoomItem_C;

// The suspicious-transaction report filled step by step: primary subject, linked
// subjects, operation, relationship, header, the two note texts and the check of what
// the report still lacks. Leaving a step saves it, entering a step reads it; the
// report's row is made by the first save.
class WizSegnalazioneUIF_F : public QWidget,
                             public IFormDataEntry,
                             public IRequestAbandon,
                             public IRequestToolbar,
                             public IResizable
{
    Q_OBJECT
public:
    // The steps, by index.
    enum Step { Soggetto = 1, Soggetti, Operazione, Rapporto, Segnalazione, MotiviSospetto, OperativitaSospette, Verifica };

    explicit WizSegnalazioneUIF_F(QWidget *parent = nullptr);
    ~WizSegnalazioneUIF_F() override;

    bool Save() override;
    bool Read() override;
    bool Delete() override { return false; }
    void Init() override;
    void setBaseForm(FormBase *baseForm) override { m_base = baseForm; }
    FormBase *baseForm() override { return m_base; }
    // A step typed in and not yet saved asks first, as every data-entry form does.
    bool authorizeAbandon() override { return m_modifiche.fnAutorizzaAbbandono(); }
    // Each activation of the window starts both sequences again.
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;

    // What the form holds, for its tests.
    qint64 idSegnalazione() const { return m_idSegnalazione; }
    int annoSegnalazione() const { return m_anno; }
    int progSoggettoPrimario() const { return m_progSoggettoPrimario; }
    Wizard_C &wizard() { return *wiz; }
    Wizard_C &pagineSoggetto() { return *fld; }
    QXTextBox *campo(const QString &name) const;
    ChangeTracking &modifiche() { return m_modifiche; }

    // The operator's actions.
    void Step_LV_ItemClick(int position);
    void Avanti_B_Click();
    void Indietro_B_Click();
    void Folder_Click(int index);
    void Pagina_Click(int index);
    void Focus_T_GotFocus();
    void zoom_L_Click(int index);
    void BtnNuovo_Click();
    void BtnModifica_Click();
    void BtnElimina_Click();
    void Soggetti_LV_DblClick();
    void Note_B_Click(int index);
    void Note1_B_Click();
    void OK_B_Click();
    void Importa_B_Click(int index);
    void Richiesta_L_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Campo;
    void costruisci();
    QFrame *pagina(QWidget *parent, const char *name, int index, const QString &caption, const QString &title);
    void disponi(QFrame *frame, const QList<Campo> &campi, int top);
    QLabel *etichetta(QWidget *parent, const QString &name, const QString &text);

    // Pages and steps.
    Pagina_C *aggiungiPagina(QFrame *Foglio, const QString &Nome);
    void wiz_ApriPagina(int &Azione, int &Indice);
    void fld_ApriPagina(int &Azione, int &Indice);
    int stepCorrente() const;
    void selezionaStep(int indice);
    void Form_Activate();

    // The tables' data models.
    TableRecord *nuovoDM(const QString &table);
    std::unique_ptr<TableRecord> initDMSegnalazione();
    std::unique_ptr<TableRecord> initDMSoggetto();
    std::unique_ptr<TableRecord> initDMSoggettiSoggetti();
    std::unique_ptr<TableRecord> initDMOperazione();
    std::unique_ptr<TableRecord> legamePrimario(const QString &tableName);
    std::unique_ptr<TableRecord> initDMOperazioneSoggetto();
    std::unique_ptr<TableRecord> initDMRapporto();
    std::unique_ptr<TableRecord> initDMRapportoSoggetto();
    std::unique_ptr<TableRecord> initDMNota();
    QString leggiProgressivo(const QString &table);
    qint64 creaSegnalazione();

    // The records of the steps.
    void initFrame(int n);
    void leggiFrame(int n);
    bool salvaFrame(int n);
    void leggiSoggettiS();
    QString queryStep(int n) const;
    void bindLegameSoggetto();

    // Field rules.
    void NaturaGiuridica_T_Change();
    void mostraNota(QWidget *button, QXTextBox *code);
    void TipoSegnalazione_T_Change();
    void Anno_T_Validate(bool &cancel);
    void apriNote(int nota);

    // Coded fields.
    void aggiungiZoom(int kind, int label, QXTextBox *code, int text, bool locked);
    void zoomNote();

    // Imports.
    void zoomSoggetti();
    void zoomPrestazioni();
    bool pf() const;
    static QString sostitNull(const KvValue &value);
    QString codiceComune(const QString &name);
    QString codicePaese(const QString &name);

    void report(const KvError &error, const QString &procedure, bool collect) const;
    void showErrors() const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    ResizeControl *ActiveResize1 = nullptr;

    Wizard_C *wiz = nullptr;
    Wizard_C *fld = nullptr;
    QMap<QString, ZoomItem_C *> m_zoomItems;   // "48K": the item of zoom_L48

    qint64 m_idSegnalazione = 0;
    int m_anno = 0;
    int m_progSoggettoPrimario = 0;
    int m_progSoggettoS = 0;
    std::unique_ptr<TableRecord> m_dm;        // the step's own table
    std::unique_ptr<TableRecord> m_dmLegame;  // its link table on steps 2 to 4
    std::shared_ptr<Recordset> m_rs;          // the step's read query

    // Controls, by their design names: "Frame1", "Soggetto2", "zoom_L48", "Note_T0".
    QHash<QString, QXTextBox *> m_campi;
    // What was typed in the step shown since it was read or saved.
    ChangeTracking m_modifiche;
    QHash<QString, QLabel *> m_etichette;
    QHash<int, QFrame *> Frame;
    QHash<int, QFrame *> SoggettoF;
    QHash<int, QFrame *> Folder;
    QHash<int, QLabel *> Pagina;
    QHash<int, QLabel *> zoom_L;
    QHash<int, QLabel *> dZoom_L;
    QHash<int, HoverControl *> Note_B;
    QHash<int, HoverControl *> Importa_B;
    QHash<int, QXTextBox *> Note_T;
    HoverControl *Note1_B = nullptr;
    QListWidget *Step_LV = nullptr;
    QLabel *Avanti_B = nullptr;
    QLabel *Indietro_B = nullptr;
    QXTextBox *Focus_T = nullptr;
    ListView *Soggetti_LV = nullptr;
    HoverControl *BtnNuovo = nullptr;
    HoverControl *BtnModifica = nullptr;
    HoverControl *BtnElimina = nullptr;
    QFrame *Note_F = nullptr;
    HoverControl *OK_B = nullptr;
    QLabel *Richiesta_L = nullptr;
    QXTextBox *Richiesta_T = nullptr;
    WebBrowser *WebBrowser1 = nullptr;
};
