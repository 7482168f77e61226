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

class CheckBox;
class FormControlsManager;
class KvError;
class QFrame;
class QLabel;
class QXTextBox;
class ResizeControl;
class Shape;
class TableRecord;

// One appointed staff member: tax code, names, place of work, appointment and whether
// the person sends suspicious-transaction reports. A tax code already stored or with a
// wrong check character is a warning the operator may override.
class Incaricato_f : public QWidget,
                     public IFormDataEntry,
                     public IRequestAbandon,
                     public IRequestToolbar,
                     public IResizable,
                     public IScrollable
{
    Q_OBJECT
public:
    explicit Incaricato_f(QWidget *parent = nullptr);
    ~Incaricato_f() override;

    bool Save() override;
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

    // 0 when the 16th character of the text is the right check character.
    Q_INVOKABLE short ControlloCodiceFiscale(const QString &text);

private:
    void createValidators();
    void initializeDM();
    bool validazioneDati();
    bool verificaSoggettoPresente();
    // Another staff member has the tax code typed; reports nothing.
    bool soggettoPresente() const;
    bool verificaCodiceFiscale();
    void sbClearFields();
    void report(const KvError &error, const QString &procedure, bool flag) const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    std::unique_ptr<FormControlsManager> m_controls;
    std::unique_ptr<TableRecord> m_record;
    // The key of the row the form holds; 0 once the form is emptied for a new entry.
    qint64 m_idLetto = 0;
    ChangeTracking m_modifiche;

    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
    QLabel *CodiceFiscale_L;
    QXTextBox *QXCodiceFiscale;
    QLabel *Nome_L;
    QXTextBox *Nome_T;
    QLabel *Cognome_L;
    QXTextBox *Cognome_T;
    QLabel *Locazione_L;
    QXTextBox *Locazione_T;
    QLabel *Ruolo_L;
    QXTextBox *Ruolo_T;
    CheckBox *Addetto_B;
    ResizeControl *ActiveResize1;
};
