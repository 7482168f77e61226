#pragma once

#include "main/controls/frmGenericGrid.h"
#include "platform/controls/RowStyle.h"
#include "platform/data/KvValue.h"

#include <QTimer>
#include <functional>
#include <memory>

class PannelloPrestazione;
class WebBrowser;

// A grid of archive registrations with the registration of the current row in the side
// panel below it, filled as soon as the row changes, and a text colour per row state.
class GrigliaRegarch_F : public frmGenericGrid
{
    Q_OBJECT
    Q_PROPERTY(QString urlToNavigate MEMBER urlToNavigate)
public:
    explicit GrigliaRegarch_F(QWidget *parent = nullptr);
    ~GrigliaRegarch_F() override;

    void Init() override;

    QString urlToNavigate;
    WebBrowser *WebBrowser1;
    QTimer *WebTimer;
    PannelloPrestazione *Pannello() const { return m_pannello.get(); }

    // The text colour (0x00BBGGRR) of a row in that state.
    virtual quint32 coloreStato(const KvValue &stato) const = 0;

protected:
    // The error source of the window's procedures: "program.<window>.<procedure>".
    QString sorgente(const QString &procedure) const;
    // A failure whose reasons are collected already is not told twice.
    void report(const KvError &error, const QString &procedure, bool flag) const;
    // Runs an event handler: its failure is reported and the errors are shown.
    void esegui(const QString &procedure, const std::function<void()> &action) const;
    // A cell of the current row, of the class's field; Null without a row.
    KvValue valoreCorrente(const QString &fieldName) const;
    // The current row's archive row id, or "Nessun record selezionato".
    qint32 idCorrente() const;

    int m_colonnaStato = -1;

private:
    void gridGeneric_RowColChange();
    void gridGeneric_FetchRowStyle(int bookmark, RowStyle &style);
    void WebTimer_Timer();

    std::unique_ptr<PannelloPrestazione> m_pannello;
};
