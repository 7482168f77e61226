#pragma once

#include "main/controls/frmGenericGrid.h"

#include <QString>
#include <memory>

class PannelloSoggetti;
class QAction;
class QMenu;
class QTimer;
class WebBrowser;
struct RowStyle;

// "Consultazione Archivio Soggetti": every stored version of the archive subjects, in the
// colour of its state, with the registrations of the current subject's code in the side
// panel below; the print button offers the card of the current subject or of all shown.
class RegarchSoggetti_F : public frmGenericGrid
{
    Q_OBJECT
    Q_PROPERTY(QString urlToNavigate MEMBER urlToNavigate)
public:
    explicit RegarchSoggetti_F(QWidget *parent = nullptr);
    ~RegarchSoggetti_F() override;

    void Init() override;
    void Reset() override;
    void LoadToolbar() override;
    void PressButton(const QString &keyToolbar, const QString &keyButtonToolbar) override;
    Q_INVOKABLE void Update() override {}

    void gridGeneric_FetchRowStyle(int split, int bookmark, RowStyle &style);
    void gridGeneric_RowColChange();
    void mnuSelezionato_Click();
    void mnuTutti_Click();

    QString urlToNavigate;
    WebBrowser *WebBrowser1;
    QTimer *WebTimer;
    QMenu *mnuStampa;
    QAction *mnuSelezionato, *mnuTutti;
    PannelloSoggetti *pannello() const { return m_PannelloSoggetti.get(); }

private:
    void esegui(const QString &procedure, const std::function<void()> &action);

    int m_ColonnaStato = -1;
    std::unique_ptr<PannelloSoggetti> m_PannelloSoggetti;
};
