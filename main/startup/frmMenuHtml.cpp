#include "main/startup/frmMenuHtml.h"
#include "main/archive/EliminaRegarch_C.h"
#include "main/startup/CheckList_C.h"
#include "main/startup/MDIMain.h"
#include "platform/controls/Twips.h"
#include "platform/controls/WebBrowser.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/MenuBase.h"
#include "platform/navigator/Navigator.h"
#include "shared/system/Utility.h"

#include <QStyle>
#include <QUrl>
#include <cmath>

frmMenuHtml::frmMenuHtml(QWidget *parent) : QWidget(parent), WebMiddle(new WebBrowser(this))
{
    setObjectName(QStringLiteral("frmMenuHtml"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    WebMiddle->setObjectName(QStringLiteral("WebMiddle"));
    m_scrollBarWidth = static_cast<int>(std::lround(Twips::perPixelX() * style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    connect(WebMiddle, &WebBrowser::NavigateComplete2, this, &frmMenuHtml::WebMiddle_NavigateComplete2);
    connect(WebMiddle, &WebBrowser::DocumentComplete, this, &frmMenuHtml::WebMiddle_DocumentComplete);
    Form_Resize();
}

void frmMenuHtml::LoadToolbar()
{
    if (Navigator *navigator = Navigator::current())
        navigator->ShowToolbar(Navigator::MenuToolbar, false);
}

void frmMenuHtml::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The browser's border lies outside the window; so does its empty scroll bar when the
// page fits.
void frmMenuHtml::Form_Resize()
{
    const double width = Twips::fromPixelsX(this->width());
    const double height = Twips::fromPixelsY(this->height());
    WebMiddle->move(Twips::toPixelsX(-30), Twips::toPixelsY(-30));
    const auto client = WebMiddle->documentClientHeight();
    const auto scroll = WebMiddle->documentScrollHeight();
    const bool fits = client && scroll && !(*client < *scroll);
    WebMiddle->resize(Twips::toPixelsX(width + (fits ? m_scrollBarWidth : 0) + 60), Twips::toPixelsY(height + 60));
}

void frmMenuHtml::WebMiddle_DocumentComplete(const QString &)
{
    Form_Resize();
}

void frmMenuHtml::WebMiddle_NavigateComplete2(const QString &url)
{
    try {
        if (url.contains(QLatin1String("eliminaRegarch_c"))) {
            EliminaRegarch_C().Elimina();
            // The page again, without the link that asked the deletion.
            WebMiddle->Navigate2(QUrl(url).adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString());
        } else if (url.contains(QLatin1String("CheckList_C"))) {
            CheckList_C().Stampa();
        } else if (m_baseMenu) {
            m_baseMenu->ExecuteUrl(url);
        }
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".frmMenuHtml.WebMiddle_NavigateComplete2"),
                                         ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
    }
}
