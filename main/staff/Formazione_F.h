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
#include <memory>

class FormControlsManager;
class KvError;
class ListView;
class QFrame;
class QLabel;
class QXTextBox;
class ResizeControl;
class Shape;
class TableRecord;

// One training plan: date, hours, description and the staff who attended, ticked in
// the list of all staff (everybody on a new plan). The plan and its attendance are
// written together or not at all.
class Formazione_F : public QWidget,
                     public IFormDataEntry,
                     public IRequestAbandon,
                     public IRequestToolbar,
                     public IResizable,
                     public IScrollable
{
    Q_OBJECT
public:
    explicit Formazione_F(QWidget *parent = nullptr);
    ~Formazione_F() override;

    bool Save() override;
    // Answers False in every case; failures are shown.
    bool Read() override;
    bool Delete() override { return false; }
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

    ChangeTracking &modifiche() { return m_modifiche; }

private:
    void sbCreateValidators();
    void sbInitializeDM();
    void LeggiIncaricati();
    void sbClearFields();
    bool fnValidazioneDati();
    bool modificaEsistente() const;
    void report(const KvError &error, const QString &procedure, bool flag) const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    std::unique_ptr<FormControlsManager> m_controls;
    std::unique_ptr<TableRecord> m_record;
    ChangeTracking m_modifiche;

    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *lblHeaders;
    QFrame *Frame4;
    QLabel *Descrizione_L;
    QXTextBox *descrizione;
    QLabel *lblData;
    QXTextBox *Data;
    QLabel *lblDurataInGiorni;
    QXTextBox *Durata;
    QLabel *lblIncaricatiCheHannoPartecipatoAllaFormazione;
    ListView *lstIncaricati;
    Shape *Shape1;
    QLabel *Label4;
    ResizeControl *ActiveResize1;
};
