#pragma once

#include "main/common/ChangeTracking.h"
#include "platform/common/LookUp.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>

class KvError;
class QLabel;
class QXTextBox;
class ResizeControl;

// A form made for trying a look-up ("zoom") on a text box: all services, those of the
// working tables with at least one client line and those registered in the archive.
class TestZoom_F : public QWidget,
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
    explicit TestZoom_F(QWidget *parent = nullptr);

    bool Save() override { return true; }
    bool Read() override;
    // Not implemented: always reports so and answers False.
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

    LookUp *lookUp() const { return m_lookUp; }

private:
    LookUp *fnCreateLookUpTest();
    void report(const KvError &error, const QString &procedure) const;

    QPointer<FormBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QPointer<ScrollObject> m_scroll;
    QPointer<LookUp> m_lookUp;
    QLabel *lblQuestoForm;
    QLabel *lblNaturaGiuridicaPF;
    QXTextBox *QXNaturaGiuridicaPF;
    ResizeControl *ActiveResize1;
    ChangeTracking m_modifiche;
};
