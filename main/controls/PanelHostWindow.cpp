#include "main/controls/PanelHostWindow.h"
#include "main/controls/HTMLEditor.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/data/Format.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QFile>
#include <QTimer>

PanelHostWindow::~PanelHostWindow()
{
    if (!m_page.isEmpty())
        QFile::remove(m_page);
}

WebBrowser *PanelHostWindow::bind(QWidget *window)
{
    m_window = window;
    m_browser = window ? window->findChild<WebBrowser *>(QStringLiteral("WebBrowser1")) : nullptr;
    if (!m_browser) {
        m_window = nullptr;
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La finestra %1 non ha il controllo WebBrowser1.")
                                                     .arg(window ? window->objectName() : QString()));
    }
    return m_browser;
}

void PanelHostWindow::require() const
{
    if (!m_window || !m_browser)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il pannello non è legato a una finestra con WebBrowser1."));
}

void PanelHostWindow::showBlank()
{
    require();
    m_browser->Navigate2(QStringLiteral("about:blank"));
}

QString PanelHostWindow::page(const QString &pageName)
{
    if (m_page.isEmpty())
        m_page = HTMLEditor::paginaPropria(CommonApplication::instance().environment().htmlFolder() + pageName);
    return m_page;
}

void PanelHostWindow::showPage()
{
    require();
    auto *timer = m_window->findChild<QTimer *>(QStringLiteral("WebTimer"));
    if (!timer)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La finestra del pannello non ha il timer WebTimer."));
    timer->setInterval(100);
    m_window->setProperty("urlToNavigate", m_page);
    timer->start();
}

bool PanelHostWindow::openTemplate(HTMLEditor &editor, const QString &templateName) const
{
    editor.HTMLTemplate = CommonApplication::instance().environment().htmlFolder() + templateName;
    editor.HTMLDefinitivo = m_page;
    return editor.Init();
}

QString PanelHostWindow::amountText(const KvValue &amount)
{
    if (amount.toDouble() == 0)
        return QStringLiteral("non determinabile");
    return QStringLiteral("&euro; ") + HTMLEditor::escaped(Format::apply(amount.variant(), QStringLiteral("#,###.00")));
}
