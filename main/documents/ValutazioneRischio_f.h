#pragma once

#include "main/controls/FormTitle.h"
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
class OptionButton;
class QFrame;
class QLabel;
class QTabBar;
class QXTextBox;
class ResizeControl;

// The risk questionnaire: ten scores from 1 to 5 on two pages, added up on the third
// into the risk level and the behaviour it asks of the professional. Nothing is stored.
class ValutazioneRischio_f : public QWidget,
                             public IFormDataEntry,
                             public IRequestAbandon,
                             public IRequestToolbar,
                             public IResizable,
                             public IScrollable
{
    Q_OBJECT
public:
    enum Livello { Nessuno = -1, Basso = 0, Medio = 1, Alto = 2 };

    explicit ValutazioneRischio_f(QWidget *parent = nullptr);
    ~ValutazioneRischio_f() override;

    bool Save() override;
    bool Read() override { return false; }
    bool Delete() override { return false; }
    void Init() override;
    void setBaseForm(FormBase *baseForm) override { m_base = baseForm; }
    FormBase *baseForm() override { return m_base; }
    // A worksheet: nothing is stored, so nothing is lost by closing it.
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    ScrollObject *scroll() override { return m_scroll; }
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }

    // The level of the two scores: A alone when B is 0, else A + B; none when a score is
    // outside 1 to 5.
    static Livello livello(int a, int b, bool fuoriScala = false);
    void CalcolaRischio();
    // What the computation found, for the status bar: the totals and the level.
    QString esito() const;
    void TabStrip1_Click();

    FormTitle title;
    QLabel *lblCliente;
    QXTextBox *Cliente;
    QTabBar *TabStrip1;
    QFrame *Frame_F[3];
    QXTextBox *Totale_A, *Totale_B, *Totale_Complessivo;
    QLabel *Basso_L, *Medio_L, *Alto_L;
    OptionButton *Basso_B, *Medio_B, *Alto_B;
    QList<QXTextBox *> punteggiA, punteggiB;

private:
    QXTextBox *domanda(QWidget *page, const char *name, const QString &caption, const QStringList &options);
    void passoFocus(QWidget *control);
    void coloraLivello();

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    std::unique_ptr<FormControlsManager> m_controls;
    ResizeControl *ActiveResize1;
};
