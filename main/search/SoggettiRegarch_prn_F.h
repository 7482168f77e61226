#pragma once

#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CheckBox;
class LookUp;
class OptionButton;
class QXTextBox;
class ReportControl;
class ResizeControl;

// The list of the archive subjects, narrowed by code, name, modification date and state;
// the order chosen also chooses the layout. The form is the filter page of the print.
class SoggettiRegarch_prn_F : public QWidget,
                              public IFormPrintable,
                              public IRequestAbandon,
                              public IRequestToolbar,
                              public IResizable,
                              public IScrollable
{
    Q_OBJECT
public:
    explicit SoggettiRegarch_prn_F(QWidget *parent = nullptr);
    ~SoggettiRegarch_prn_F() override;

    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override {}
    bool OpenReport() override;
    QObject *reportObject() override;
    bool supportFormFilter() const override { return true; }
    PrintBase *basePrint() override { return m_basePrint; }
    void setBasePrint(PrintBase *basePrint) override { m_basePrint = basePrint; }
    QWidget *form() override { return this; }
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }
    ScrollObject *scroll() override { return m_scroll; }

    QString strfiltro() const;
    QString layout() const { return m_layout; }

    QXTextBox *QXdacodice, *QXacodice, *qxdadenominazione, *qxadenominazione;
    QXTextBox *qxdata[2];
    CheckBox *chkinessere, *chkmodificate, *chkannullate;
    OptionButton *Optcliente, *Optdenominazione, *OptData;
    ReportControl *VSR;

private:
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
    PrintBase *m_basePrint = nullptr;
    QPointer<ResizeHelper> m_resize;
    ScrollObject *m_scroll = nullptr;
    ResizeControl *ActiveResize1;
    QString m_layout;
    std::shared_ptr<LookUp> m_daDenominazione, m_aDenominazione;
};
