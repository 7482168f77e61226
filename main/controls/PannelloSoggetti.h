#pragma once

#include "main/controls/PanelHostWindow.h"

#include <QObject>
#include <QString>
#include <memory>

class KvError;
class PannelloPrestazione;
class Recordset;

class QWidget;

// The side panel of the archive-subjects grid: every archive row that names the subject,
// as client or as subject, one coloured line each; a line opens the service preview of
// its registration, whose return link brings the list back. The host is the same as the
// service preview's (WebBrowser1, WebTimer, urlToNavigate).
class PannelloSoggetti : public QObject
{
    Q_OBJECT
public:
    explicit PannelloSoggetti(QObject *parent = nullptr);
    ~PannelloSoggetti() override;

    QWidget *container() const { return m_host.window(); }
    void setContainer(QWidget *host);
    WebBrowser *WebBrowserPT() const { return m_host.browser(); }
    QString page() const { return m_host.page(); }
    PannelloPrestazione *prestazione() const { return m_prestazione.get(); }

    // Fills the panel for idsoggetto.
    bool RiempiPannello();

    // The archive code of the subject to list; -1 = none.
    int idsoggetto = -1;

private:
    bool Renderizza(Recordset &rows);
    void mWebBrowser_NavigateComplete2(const QString &url);
    void sbAperturaPannelloPrestazione(int idPrestazione);
    void Prestazione_GoBack();
    void report(const KvError &error, const QString &procedure, bool flag) const;

    PanelHostWindow m_host;
    std::unique_ptr<PannelloPrestazione> m_prestazione;
};
