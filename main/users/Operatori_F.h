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
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QXTextBox;
class ResizeControl;
class Shape;
class TableRecord;

// One user of the firm: its name, unique without regard to case, and its password,
// which is typed for a new user and changed only through "Variazione Password". The
// stored value is a hash and never reaches a control.
class Operatori_F : public QWidget,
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
    explicit Operatori_F(QWidget *parent = nullptr);
    ~Operatori_F() override;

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

    void cmdPassword_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sbCreateValidators();
    void sbInitializeDM();
    bool fnLoadData();
    void sbClearFields();
    bool fnValidazioneDati();
    void sbConfermaPassword();
    bool descrizioneEsistente();
    QString idOperatore() const;
    void report(const KvError &error, const QString &procedure, bool flag) const;
    void reportAndShow(const KvError &error, const QString &procedure) const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    std::unique_ptr<FormControlsManager> m_controls;
    std::unique_ptr<TableRecord> m_record;
    // The stored hash of the user read; empty for a new user.
    QString m_hashMemorizzato;
    // The name as read, which decides whether this is the principal.
    QString m_descrizioneLetta;
    // A new password was given through the dialog and waits for the save.
    bool m_passwordVariata = false;

    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
    QFrame *Frame4;
    Shape *shSep1;
    QLabel *shcap1;
    QLabel *IDOperatore_L;
    QXTextBox *IDOperatore_T;
    QLabel *Descrizione_L;
    QXTextBox *Descrizione_T;
    QLabel *lblPasswordCorrente;
    QLineEdit *txtPassword;
    Shape *Shape1;
    QLabel *Label4;
    QPushButton *cmdPassword;
    ResizeControl *ActiveResize1;
    ChangeTracking m_modifiche;
};
