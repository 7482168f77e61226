#pragma once

#include "main/search/SchedaPersona.h"
#include "platform/navigator/IFormFiltrable.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class FilterBase;
class FormControlsManager;
class KvError;
class QFrame;
class QLabel;
class ResizeControl;
class ScrollObject;

// The filter of the archive subject grid: the criteria on one archive subject, handed to
// the grid as its own FROM clause with a WHERE behind it.
class FiltroRicercaSogg_F : public QWidget,
                            public IFormFiltrable,
                            public IRequestAbandon,
                            public IRequestToolbar,
                            public IResizable,
                            public IScrollable
{
    Q_OBJECT
public:
    explicit FiltroRicercaSogg_F(QWidget *parent = nullptr);
    ~FiltroRicercaSogg_F() override;

    void ClearFilter() override {}
    FilterBase *baseFilter() override;
    void setBaseFilter(FilterBase *baseFilter) override;
    void Applyfilter() override;
    void Cancelfilter() override;
    bool supportCacheFilter() const override { return true; }
    void InitCacheFilter(const std::shared_ptr<ParameterCollection> &cache) override;
    void ResetCacheFilter(const std::shared_ptr<ParameterCollection> &cache) override;
    bool SaveCacheFilter(const std::shared_ptr<ParameterCollection> &cache) override;
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }
    ScrollObject *scroll() override { return m_scroll; }

    QString fnComponeComandoFiltro();
    void QXCodice_LostFocus();

    QFrame *fraHandleClienti;
    Persona cliente;
    FormControlsManager &controlsManager() { return *m_FormControlsManager; }

private:
    void report(const KvError &error, const QString &procedure, bool show);
    void sbSviluppaFiltro();
    void testo(const QString &text, const QString &column, bool like);
    QString literal(const QString &value) const;

    QPointer<FilterBase> m_baseFilter;
    QPointer<ResizeHelper> m_resize;
    ScrollObject *m_scroll = nullptr;
    ResizeControl *ActiveResize;
    std::unique_ptr<FormControlsManager> m_FormControlsManager;
    QStringList colCondizioni;
    QString strCondizione;
};
