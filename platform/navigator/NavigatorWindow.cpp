#include "platform/navigator/NavigatorWindow.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/Navigator.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindowStateChangeEvent>
#include <QPointer>

NavigatorWindow::NavigatorWindow(Navigator *navigator, QWidget *form, int kind, QWidget *parent)
    : QMdiSubWindow(parent), m_navigator(navigator), m_form(form), m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void NavigatorWindow::closeEvent(QCloseEvent *event)
{
    // A value still being typed counts as changed: the focused box is left first, as a
    // click elsewhere would leave it (the toolbar's buttons take no focus).
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
    else
        focused = nullptr;
    if (auto *abandon = dynamic_cast<IRequestAbandon *>(m_form.data())) {
        bool allowed = false;
        try {
            allowed = abandon->authorizeAbandon();
        } catch (const KvError &error) {
            ErrorReporter::instance().Report(error, QStringLiteral("Navigator.AuthorizeAbandon"));
        }
        if (!allowed) {
            event->ignore();
            // Back into the box: a focus left nowhere would go to the menu page, which
            // would come over this window.
            if (focused)
                focused->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_navigator->windowClosed(this);
    QMdiSubWindow::closeEvent(event);
}

void NavigatorWindow::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Restored, the window is back at its normal place, which the area may have left.
    const bool wasMaximized = static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized;
    if (wasMaximized && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        m_navigator->keepInside(this);
    // A restore or a maximise moves the window buttons of the menu bar.
    m_navigator->updateMenuBarButtons();
}
