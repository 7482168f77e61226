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
class QFrame;
class QGroupBox;
class QLabel;
class QXTextBox;
class ReportControl;

// The archive registers, one print form for four of them, chosen by the parameter the
// navigator's class name set: by number ("StampaRegarch"), chronological
// ("StampaCronologiche"), changed and cancelled only ("StampaEliminateVariate") and by
// client ("StampaCliente"). The form is the filter page of the print.
class Regarch_prn : public QWidget,
                    public IFormPrintable,
                    public IRequestAbandon,
                    public IRequestToolbar,
                    public IResizable,
                    public IScrollable
{
    Q_OBJECT
public:
    explicit Regarch_prn(QWidget *parent = nullptr);
    ~Regarch_prn() override;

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
    QObject *resizer() override { return nullptr; }
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }
    ScrollObject *scroll() override { return m_scroll; }

    // Sets the form up for the register its parameters name; runs once, when first needed.
    void Form_Load();
    // The filter on the layout's record source, and the selection text of the heading.
    QString strfiltro();
    // The printout's name, for the file it is saved to.
    QString nomeDocumento() const;
    QString selezione() const { return m_selezione; }
    static QString datastring(const QString &date);
    static QString dati_studio();

    QFrame *Cliente_F;
    QXTextBox *QXdacodice, *QXacodice, *qxdadenominazione, *qxadenominazione;
    QGroupBox *fraanno, *franumreg, *fradatareg;
    QXTextBox *txtanno[2], *txtnreg[2], *qxdata[2];
    CheckBox *chkmodificate, *Chkannullate;
    OptionButton *Optpernumero, *Optrdcliente, *OptData;
    ReportControl *vsr;

private:
    void vsr_OnFormat(int section);
    bool mode(const char *key) const;
    void perConto(const QString &section);
    void stato(const QString &section);

    std::shared_ptr<ParameterCollection> m_parameters;
    PrintBase *m_basePrint = nullptr;
    QPointer<ResizeHelper> m_resize;
    ScrollObject *m_scroll = nullptr;
    QLabel *LblHeaders;
    QString m_layout;
    QString m_selezione;
    // The firm's heading, read once for each printout rather than on every page.
    QString m_studio;
    bool m_loaded = false;
    std::shared_ptr<LookUp> m_daDenominazione, m_aDenominazione;
};
