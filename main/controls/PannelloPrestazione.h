#pragma once

#include "main/controls/PanelHostWindow.h"

#include <QObject>
#include <QString>

class KvError;
class Recordset;

class QWidget;

// The side panel that sums up one service beside a grid: date, number, description,
// currency, amount and a line per client and subject. The host window holds a web
// browser "WebBrowser1", a timer "WebTimer" and a text property "urlToNavigate"; the
// panel writes its page (one file per panel, so that windows never share one) and the
// host's timer shows it.
class PannelloPrestazione : public QObject
{
    Q_OBJECT
public:
    explicit PannelloPrestazione(QObject *parent = nullptr);
    ~PannelloPrestazione() override;

    QWidget *container() const { return m_host.window(); }
    // Binds the panel to the host's WebBrowser1; a host without one is reported.
    void setContainer(QWidget *host);
    WebBrowser *WebBrowserPt() const { return m_host.browser(); }
    // The page file this panel writes; empty until the first fill.
    QString page() const { return m_host.page(); }

    // A service of the working tables; -1 empties the panel.
    bool RiempiPannelloDAKestrova(int IDPrestazione);
    // The archive registration the archive row belongs to; -1 empties the panel.
    bool RiempiPannelloDaRegarch(int IDPrestazione);

    // Opened from the archive-subjects panel: the page carries the return link.
    bool DaPannelloSoggetti = false;

signals:
    // The page's return link was followed.
    void GoBack();

private:
    bool fill(int id, bool archive, const QString &procedure);
    bool Renderizza(Recordset &rows);
    void mWebBrowser_NavigateComplete2(const QString &url);
    void report(const KvError &error, const QString &procedure, bool flag) const;

    PanelHostWindow m_host;
};
