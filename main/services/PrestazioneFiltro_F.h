#pragma once

#include "platform/navigator/FilterBase.h"
#include "platform/navigator/IFormFiltrable.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>


class QLabel;
class QPushButton;
class QXTextBox;
class ResizeControl;

// Restricts a grid of services to one registration number; its own buttons apply and
// cancel, the navigator's calls change nothing.
class PrestazioneFiltro_F : public QWidget, public IFormFiltrable, public IResizable
{
    Q_OBJECT
public:
    explicit PrestazioneFiltro_F(QWidget *parent = nullptr);

    void ClearFilter() override {}
    FilterBase *baseFilter() override { return m_filter; }
    void setBaseFilter(FilterBase *baseFilter) override { m_filter = baseFilter; }
    void Applyfilter() override {}
    void Cancelfilter() override {}
    bool supportCacheFilter() const override { return false; }
    void InitCacheFilter(const std::shared_ptr<ParameterCollection> &) override {}
    void ResetCacheFilter(const std::shared_ptr<ParameterCollection> &) override {}
    bool SaveCacheFilter(const std::shared_ptr<ParameterCollection> &) override { return false; }
    void setResize(ResizeHelper *resize) override;
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;

    // The condition on the number typed; "" when none is.
    QString condizione() const;
    void cmdApply_Click();
    void cmdAnnulla_Click();

    QLabel *lblNumeroRegistrazione;
    QXTextBox *qxNumeroRegistrazione;
    QWidget *pnlBottom;
    QPushButton *cmdApply, *cmdAnnulla;

private:
    QPointer<FilterBase> m_filter;
    QPointer<ResizeHelper> m_resize;
    ResizeControl *ActiveResize;
};
