#pragma once

#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormGridable.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class DataGrid;
class HoverControl;
class KvError;
class QFrame;
class QLabel;
class ResizeControl;
class RestorePointManager;
class SessionLock;
class Shape;

// "Punti di ripristino": makes, restores and deletes the restore points of the firm
// logged in. A restore needs the firm to itself and ends the program.
class PuntiDiRipristinoGrid_F : public QWidget,
                                public IFormGridable,
                                public IRequestAbandon,
                                public IRequestToolbar,
                                public IResizable
{
    Q_OBJECT
public:
    explicit PuntiDiRipristinoGrid_F(QWidget *parent = nullptr);
    ~PuntiDiRipristinoGrid_F() override;

    void setBaseGrid(GridBase *baseGrid) override { m_base = baseGrid; }
    GridBase *baseGrid() override { return m_base; }
    QWidget *controlGrid() override;
    void Init() override;
    void Refresh() override { aggiornaLista(); }
    void Requery(const QString &) override {}
    void Reset() override {}
    bool authorizeAbandon() override { return true; }
    void LoadToolbar() override;
    void setResize(ResizeHelper *resize) override;
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;

    void Nuovo_B_Click();
    void Ripristina_B_Click();
    void Elimina_B_Click();

private:
    void nuovoPDR();
    void aggiornaLista();
    void pResize_CustomResize(double factorX, double factorY);
    // The full path of the selected point; "" when no row is selected.
    QString archivioSelezionato() const;
    // Replaces the databases by the point, keeping a safety copy of each; on a failure
    // the files are put back as they were and the error thrown.
    void ripristina(const QString &archive, const QStringList &files);
    // Takes the folder's session exclusive for the restore; "" when taken, else why not.
    QString bloccaSessione(SessionLock &session);
    void report(const KvError &error, const QString &procedure, bool flag) const;
    RestorePointManager &manager();

    QPointer<GridBase> m_base;
    QPointer<ResizeHelper> m_resize;
    std::unique_ptr<RestorePointManager> m_manager;

    QFrame *titolo;
    Shape *shSepTitolo;
    Shape *shTitolo;
    QLabel *LblHeaders;
    DataGrid *gridGeneric;
    QFrame *Bottoniera;
    HoverControl *Nuovo_B;
    HoverControl *Ripristina_B;
    HoverControl *Elimina_B;
    ResizeControl *ActiveResize;
};
