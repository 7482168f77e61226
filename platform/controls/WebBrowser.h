#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineView>
#include <QUrl>
#include <memory>
#include <optional>

class WebBrowserPage;

// The web browser control of the forms: local HTML pages that talk back to their
// window by navigating. Every listener connected to a signal receives it. Placed in
// twips like every control, with Twips::setGeometry.
class WebBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);

    // To be called before the QApplication exists: the engine's sandbox refuses to
    // run as root, so the program adds --no-sandbox then, and only then.
    static void prepareProcess();

    // A local file path or "about:blank" (file: and about: addresses are taken as they are).
    void Navigate2(const QString &address);
    // Reloads the current page from its file, bypassing the cache.
    void Refresh();
    void GoBack();

    // The document's heights in pixels as measured after the last DocumentComplete;
    // empty before (or while a new document loads).
    std::optional<int> documentClientHeight() const { return m_clientHeight; }
    std::optional<int> documentScrollHeight() const { return m_scrollHeight; }

signals:
    // Before each navigation of the page, same-document links included. postData holds
    // the query of a submitted form (forms use method GET), percent-encoded as the page
    // sent it; empty otherwise. Setting cancel stops the navigation. Handlers must not
    // navigate from inside this signal (start a timer instead).
    void BeforeNavigate2(const QString &url, const QByteArray &postData, bool &cancel);
    // After each completed navigation, fragment links included (also when the link
    // leads to the address already shown); not after Refresh.
    void NavigateComplete2(const QString &url);
    // After a document finished loading, with its heights already measured.
    void DocumentComplete(const QString &url);

private:
    friend class WebBrowserPage;

    bool navigationRequested(const QUrl &url, bool formSubmitted, bool reload);
    void fragmentLinkFollowed(const QUrl &url);
    void urlChangedTo(const QUrl &url);
    void documentLoaded();

    // Gone as soon as the browser's own part is destroyed, before its page: the page
    // still answers pending scripts then, and nothing may reach the browser.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    WebBrowserPage *m_page;
    bool m_completePending = false;
    bool m_loading = false;
    QUrl m_pendingAddress;
    int m_loadGeneration = 0;
    std::optional<int> m_clientHeight;
    std::optional<int> m_scrollHeight;
};
