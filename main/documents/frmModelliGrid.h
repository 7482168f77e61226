#pragma once

#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormGridable.h"
#include "platform/navigator/IPressToolbarButton.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>

class DataGrid;
class HoverControl;
class KvError;
class QFrame;
class QLabel;
class ResizeControl;
class Shape;

// The list of the letter templates: a template is edited in the word processor, or put
// back as it was shipped.
class frmModelliGrid : public QWidget,
                       public IFormGridable,
                       public IPressToolbarButton,
                       public IRequestToolbar,
                       public IRequestAbandon,
                       public IResizable
{
    Q_OBJECT
public:
    explicit frmModelliGrid(QWidget *parent = nullptr);
    ~frmModelliGrid() override;

    void setBaseGrid(GridBase *baseGrid) override { m_base = baseGrid; }
    GridBase *baseGrid() override { return m_base; }
    QWidget *controlGrid() override;
    void Init() override;
    void Refresh() override;
    void Requery(const QString &text) override;
    void Reset() override;
    void PressButton(const QString &, const QString &) override {}
    void LoadToolbar() override;
    bool authorizeAbandon() override { return true; }
    void setResize(ResizeHelper *resize) override;
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;

    Q_INVOKABLE void Modifica();
    Q_INVOKABLE void Print2();
    void BtnElimina_Click();

    QFrame *titolo;
    Shape *shSepTitolo, *shTitolo;
    QLabel *LblHeaders;
    DataGrid *gridGeneric;
    QFrame *Bottoniera;
    HoverControl *BtnModifica, *BtnElimina;

private:
    // The selected template's file name; "" when no row is selected.
    QString fileSelezionato() const;
    void riporta(const KvError &error, const QString &procedure, bool collect) const;
    void m_resize_CustomResize(double factorX, double factorY);

    QPointer<GridBase> m_base;
    QPointer<ResizeHelper> m_resize;
    ResizeControl *ActiveResize1;
};
