#include "platform/navigator/ResizeHelper.h"
#include "platform/controls/ResizeControl.h"
#include "platform/navigator/IResizable.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

ResizeHelper::ResizeHelper(QWidget *form, QObject *parent)
    : QObject(parent), m_form(form), m_designSize(form->size())
{
    form->installEventFilter(this);
    // Mode 1 from the start: the form's resize control scales the controls, also for a
    // form that turned the control's own scaling off; the form may set mode 0.
    setMode(m_mode);
}

void ResizeHelper::setMode(int mode)
{
    m_mode = mode;
    // Mode 0: the form sizes its controls itself, so its resize control stands still too.
    if (auto *resizable = dynamic_cast<IResizable *>(m_form))
        if (auto *resizer = qobject_cast<ResizeControl *>(resizable->resizer()))
            resizer->setAutoResizeControls(mode == 1);
}

int ResizeHelper::Scale(double value, double factor)
{
    return ResizeControl::Scale(value, factor);
}

bool ResizeHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Resize && m_mode == 1 && m_designSize.width() > 0
        && m_designSize.height() > 0) {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        const double fx = double(size.width()) / m_designSize.width();
        const double fy = double(size.height()) / m_designSize.height();
        // After the form's own resize handling, so that the forms see their controls scaled.
        QMetaObject::invokeMethod(this, [this, fx, fy] { emit CustomResize(fx, fy); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
