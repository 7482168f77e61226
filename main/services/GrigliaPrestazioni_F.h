#pragma once

#include "main/controls/frmGenericGrid.h"
#include "platform/data/KvValue.h"

#include <QTimer>
#include <functional>
#include <memory>

class PannelloPrestazione;
class WebBrowser;

// A grid of services with the side panel of the current service below it: the panel
// follows a row once it has stayed current for 250 ms.
class GrigliaPrestazioni_F : public frmGenericGrid
{
    Q_OBJECT
    Q_PROPERTY(QString urlToNavigate MEMBER urlToNavigate)
public:
    explicit GrigliaPrestazioni_F(QWidget *parent = nullptr);
    ~GrigliaPrestazioni_F() override;

    QString urlToNavigate;
    WebBrowser *WebBrowser1;
    QTimer *Timer1;
    QTimer *WebTimer;
    PannelloPrestazione *Pannello() const { return m_pannello.get(); }

    Q_INVOKABLE void Update() override;

protected:
    void BtnNuovo_Click() override;
    void BtnModifica_Click() override;
    void BtnElimina_Click() override;
    // What "Modifica" and the grid's default action do.
    virtual void modifica();
    // A grid operation that answers False is a failure already reported.
    static void operazione(bool riuscita);
    // The panel of the row whose bookmark Timer1 kept.
    virtual void Timer1_Timer(int bookmark) = 0;
    // The error source of the window's procedures: "program.<window>.<procedure>".
    QString sorgente(const QString &procedure) const;
    // A failure whose reasons are collected already is not told twice.
    void report(const KvError &error, const QString &procedure, bool flag) const;
    // Runs an event handler: its failure is reported and the errors are shown.
    void esegui(const QString &procedure, const std::function<void()> &action) const;
    // A cell of the row with that bookmark, of the class's field; Null when none.
    KvValue valore(const QString &fieldName, int bookmark) const;
    // The current row's bookmark, or a message when there is none.
    int rigaCorrente() const;
    // The "Debug" box: every column's caption and width.
    void MostraLarghezze() const;
    // A fill of the panel that answers False shows the errors collected.
    static void mostraSeFallito(bool riuscito);

    std::unique_ptr<PannelloPrestazione> m_pannello;

private:
    void gridGeneric_RowColChange();
    void WebTimer_Timer();
};
