#include "platform/controls/WebBrowser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QJsonDocument>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <unistd.h>

namespace {

const QString kLinkScriptName = QStringLiteral("kestrova-links");
const QString kLinkMessage = QStringLiteral("kestrova-link:");

// The engine gives no navigation request for a same-document link: the script
// takes such clicks over and tells the control, which asks its listeners first.
// It runs in its own world, so that the page's scripts cannot reach it.
const char *kLinkScript = R"JS(
window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0)
        return;
    var link = event.target && event.target.closest ? event.target.closest('a[href], area[href]') : null;
    if (!link)
        return;
    var target = link.getAttribute('target');
    if (target && target !== '_self')
        return;
    var href = link.href;
    if (href.indexOf('#') < 0 || href.split('#')[0] !== location.href.split('#')[0])
        return;
    event.preventDefault();
    console.log('kestrova-link:' + href);
}, false);
)JS";

const char *kMeasureScript = R"JS(
(function () {
    var element = document.scrollingElement || document.body;
    return element ? [element.clientHeight, element.scrollHeight] : null;
})()
)JS";

QString jsString(const QString &text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

class WebBrowserPage : public QWebEnginePage
{
public:
    WebBrowserPage(WebBrowser *browser) : QWebEnginePage(browser), m_browser(browser), m_alive(browser->m_alive) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || m_alive.expired())
            return true;
        return m_browser->navigationRequested(url, type == NavigationTypeFormSubmitted, type == NavigationTypeReload);
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (source == QLatin1String("userscript:") + kLinkScriptName && message.startsWith(kLinkMessage)) {
            if (m_alive.expired())
                return;
            m_browser->fragmentLinkFollowed(QUrl(message.mid(kLinkMessage.size())));
            return;
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

private:
    WebBrowser *m_browser;
    std::weak_ptr<char> m_alive;
};

WebBrowser::WebBrowser(QWidget *parent) : QWebEngineView(parent), m_page(new WebBrowserPage(this))
{
    QWebEngineScript script;
    script.setName(kLinkScriptName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString::fromUtf8(kLinkScript));
    m_page->scripts().insert(script);
    setPage(m_page);
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebBrowser::urlChangedTo);
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            m_loading = true;
            return;
        }
        m_loading = false;
        // An address asked for while the last load went on is loaded now: the engine
        // would finish that load and drop the newer one.
        if (!m_pendingAddress.isEmpty()) {
            const QUrl pending = m_pendingAddress;
            m_pendingAddress.clear();
            load(pending);
            return;
        }
        // A stopped load (a cancelled navigation) leaves the document as it was.
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
            || info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            documentLoaded();
    });
}

void WebBrowser::prepareProcess()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's report of its set-up and the graphics layer's notices are no business
    // of the operator's terminal: only its fatal errors are printed.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QList<QByteArray> added;
    const auto has = [&](const QByteArray &prefix) {
        for (const QByteArray &flag : flags.split(' '))
            if (flag.startsWith(prefix))
                return true;
        return false;
    };
    if (!has("--log-level"))
        added << "--log-level=3";
    if (geteuid() == 0 && !has("--no-sandbox"))
        added << "--no-sandbox";
    if (!added.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + ' ' + added.join(' ')).trimmed());
}

void WebBrowser::Navigate2(const QString &address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    const QUrl url = scheme == QLatin1String("about") || scheme == QLatin1String("file")
                         ? QUrl(address)
                         : QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath());
    if (m_loading) {
        m_pendingAddress = url;
        stop();
        return;
    }
    load(url);
}

void WebBrowser::Refresh()
{
    m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void WebBrowser::GoBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

bool WebBrowser::navigationRequested(const QUrl &url, bool formSubmitted, bool reload)
{
    const QByteArray postData = formSubmitted ? url.query(QUrl::FullyEncoded).toLatin1() : QByteArray();
    bool cancel = false;
    emit BeforeNavigate2(url.toString(), postData, cancel);
    if (cancel)
        return false;
    // A reload keeps its address and completes no navigation of its own.
    m_completePending = !reload;
    ++m_loadGeneration;
    m_clientHeight.reset();
    m_scrollHeight.reset();
    return true;
}

void WebBrowser::fragmentLinkFollowed(const QUrl &url)
{
    bool cancel = false;
    emit BeforeNavigate2(url.toString(), QByteArray(), cancel);
    if (cancel)
        return;
    const bool sameAddress = url == m_page->url();
    m_page->runJavaScript(QStringLiteral("location.href = %1;").arg(jsString(url.toString(QUrl::FullyEncoded))),
                          QWebEngineScript::ApplicationWorld);
    // The address does not change, so no urlChanged will tell.
    if (sameAddress)
        emit NavigateComplete2(url.toString());
}

void WebBrowser::urlChangedTo(const QUrl &url)
{
    m_completePending = false;
    emit NavigateComplete2(url.toString());
}

void WebBrowser::documentLoaded()
{
    const QUrl url = m_page->url();
    if (m_completePending) {
        // The same address loaded again: no urlChanged came.
        m_completePending = false;
        emit NavigateComplete2(url.toString());
    }
    const int generation = m_loadGeneration;
    // The page answers a pending script also while it is destroyed with its browser.
    WebBrowser *self = this;
    m_page->runJavaScript(QString::fromUtf8(kMeasureScript), QWebEngineScript::ApplicationWorld,
                          [self, alive = std::weak_ptr<char>(m_alive), generation, url](const QVariant &result) {
                              if (alive.expired() || self->m_loadGeneration != generation)
                                  return;
                              const QVariantList heights = result.toList();
                              if (heights.size() == 2) {
                                  self->m_clientHeight = heights.at(0).toInt();
                                  self->m_scrollHeight = heights.at(1).toInt();
                              }
                              emit self->DocumentComplete(url.toString());
                          });
}
