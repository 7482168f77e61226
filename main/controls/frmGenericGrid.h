#pragma once

#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormGridable.h"
#include "platform/navigator/IPressToolbarButton.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include "platform/data/KvValue.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class DataGrid;
class HoverControl;
class KvError;
class QFrame;
class QLabel;
class ResizeControl;
class Shape;

// The grid window of every grid class without one of its own: the class's title, its
// New, Modify and Delete buttons as the class asks, the columns kept in proportion
// when the window is resized.
class frmGenericGrid : public QWidget,
                       public IFormGridable,
                       public IPressToolbarButton,
                       public IRequestAbandon,
                       public IRequestToolbar,
                       public IResizable
{
    Q_OBJECT
public:
    explicit frmGenericGrid(QWidget *parent = nullptr);
    ~frmGenericGrid() override;

    void setBaseGrid(GridBase *baseGrid) override { m_base = baseGrid; }
    GridBase *baseGrid() override { return m_base; }
    QWidget *controlGrid() override;
    void Init() override;
    void Refresh() override;
    void Requery(const QString &requeryCommand) override;
    void Reset() override;

    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;

    void setResize(ResizeHelper *resize) override;
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;

    // Run on a double click: Update for every class, Print2 for the regulations list.
    Q_INVOKABLE virtual void Update();
    Q_INVOKABLE void Print2();

protected:
    // A grid class's own grid form keeps this window and answers the buttons itself.
    virtual void BtnNuovo_Click();
    virtual void BtnModifica_Click();
    virtual void BtnElimina_Click();

    // The current row's value of a column of the class; Null without a row.
    KvValue valoreCorrente(const QString &fieldName) const;
    // A handler's failure, reported under source unless its errors are collected already.
    static void riporta(const KvError &error, const QString &source, bool flag);
    // Runs a handler; its failure is reported under source and shown.
    static void esegui(const QString &source, const std::function<void()> &action);
    // The class's delete on the current row, its key in the parameter "idSoggetto".
    void eliminaRigaCorrente();

    QPointer<GridBase> m_base;
    QPointer<ResizeHelper> m_resize;
    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
    DataGrid *gridGeneric;
    QFrame *Bottoniera;
    HoverControl *BtnNuovo;
    HoverControl *BtnModifica;
    HoverControl *BtnElimina;
    ResizeControl *ActiveResize1;

private:
    void m_resize_CustomResize(double factorX, double factorY);
    void runButton(bool (GridBase::*action)(), const QString &procedure);
    void report(const KvError &error, const QString &procedure, bool flag) const;
};
