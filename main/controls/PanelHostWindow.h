#pragma once

#include "platform/controls/WebBrowser.h"
#include "platform/data/KvValue.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The window a side panel draws into: its web browser "WebBrowser1", its timer
// "WebTimer" and its text property "urlToNavigate", whose tick shows the page. Each
// panel writes a page file of its own, removed with the panel.
class HTMLEditor;

class PanelHostWindow
{
public:
    PanelHostWindow() = default;
    PanelHostWindow(const PanelHostWindow &) = delete;
    PanelHostWindow &operator=(const PanelHostWindow &) = delete;
    ~PanelHostWindow();

    // The window's WebBrowser1; a window without one is error 5 (and no window is bound).
    WebBrowser *bind(QWidget *window);
    QWidget *window() const { return m_window; }
    WebBrowser *browser() const { return m_browser; }
    // Error 5 when no window with a browser is bound.
    void require() const;
    void showBlank();
    // The panel's page file, named after the template's page in the HTML folder.
    QString page(const QString &pageName);
    QString page() const { return m_page; }
    // Has the window's timer show the page 100 ms from now.
    void showPage();
    // Reads the template of the HTML folder into the editor, the page as its result.
    bool openTemplate(HTMLEditor &editor, const QString &templateName) const;

    // An amount as the panels show it: "&euro; 1.234,50", or "non determinabile" for 0.
    static QString amountText(const KvValue &amount);

private:
    QPointer<QWidget> m_window;
    QPointer<WebBrowser> m_browser;
    QString m_page;
};
