#include "platform/controls/ResizeControl.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

bool excluded(const QWidget *control)
{
    return control->property("Tag").toString() == QLatin1String("Ex_All");
}

// Frames, picture boxes and group boxes hold controls of the form; these widgets
// place children of their own (viewports, scroll bars, editors), which are no controls.
bool isContainer(const QWidget *widget)
{
    return !qobject_cast<const QAbstractScrollArea *>(widget) && !qobject_cast<const QAbstractSpinBox *>(widget)
        && !qobject_cast<const QComboBox *>(widget) && !qobject_cast<const QLineEdit *>(widget)
        && !qobject_cast<const QTabWidget *>(widget) && !qobject_cast<const QSplitter *>(widget)
        && !qobject_cast<const QWebEngineView *>(widget);
}

// Whether the layout, or one nested in it, places the control.
bool places(const QLayout *layout, const QWidget *control)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == control || (item->layout() && places(item->layout(), control)))
            return true;
    }
    return false;
}

} // namespace

ResizeControl::ResizeControl(QWidget *form) : QObject(form), m_form(form), m_designSize(form->size())
{
    capture();
    form->installEventFilter(this);
}

void ResizeControl::takeDesign()
{
    m_designSize = m_form->size();
    capture();
}

int ResizeControl::Scale(double value, double factor)
{
    return static_cast<int>(std::lround(value * factor));
}

bool ResizeControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form) {
        if (event->type() == QEvent::Show && !m_loaded) {
            m_loaded = true;
            if (!m_autoResizeOnLoad) {
                m_designSize = m_form->size();
                capture();
            }
        } else if (event->type() == QEvent::Resize && (m_loaded || m_autoResizeOnLoad)) {
            resized();
        }
    }
    return QObject::eventFilter(watched, event);
}

void ResizeControl::collect(QWidget *container, bool keepSize, QList<QWidget *> &controls,
                            QHash<QWidget *, bool> &kept) const
{
    for (QObject *child : container->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow())
            continue;
        if (container->layout() && places(container->layout(), control))
            continue;
        const bool keep = keepSize || excluded(control);
        controls.append(control);
        kept.insert(control, keep);
        if (isContainer(control) || keep)
            collect(control, keep, controls, kept);
    }
}

ResizeControl::Design ResizeControl::designOf(QWidget *control, bool keepSize) const
{
    Design design;
    design.widget = control;
    design.keepSize = keepSize;
    const QRect now = control->geometry();
    // A control that came after the design is taken back to design scale.
    design.geometry = keepSize ? now
                               : QRect(Scale(now.x(), 1 / m_factorX), Scale(now.y(), 1 / m_factorY),
                                       Scale(now.width(), 1 / m_factorX), Scale(now.height(), 1 / m_factorY));
    QWidget *parent = control->parentWidget();
    const auto parentDesign = m_designs.constFind(parent);
    design.parentSize = parent == m_form ? m_designSize
        : parentDesign != m_designs.constEnd() ? parentDesign->geometry.size() : parent->size();
    if (const QLayout *layout = control->layout()) {
        const QMargins now = layout->contentsMargins();
        design.margins = keepSize ? now
                                  : QMargins(Scale(now.left(), 1 / m_factorX), Scale(now.top(), 1 / m_factorY),
                                             Scale(now.right(), 1 / m_factorX), Scale(now.bottom(), 1 / m_factorY));
    }
    const double fontFactor = keepSize ? 1 : std::min(m_factorX, m_factorY);
    design.pointSize = control->font().pointSizeF() / fontFactor;
    design.pixelSize = Scale(control->font().pixelSize(), 1 / fontFactor);
    return design;
}

void ResizeControl::capture()
{
    m_factorX = m_factorY = 1;
    m_designs.clear();
    QList<QWidget *> controls;
    QHash<QWidget *, bool> kept;
    collect(m_form, false, controls, kept);
    for (QWidget *control : controls)
        m_designs.insert(control, designOf(control, kept.value(control)));
}

void ResizeControl::resized()
{
    if (m_designSize.width() <= 0 || m_designSize.height() <= 0)
        return;
    const double fx = double(m_form->width()) / m_designSize.width();
    const double fy = double(m_form->height()) / m_designSize.height();
    if (m_autoResizeControls) {
        QList<QWidget *> controls;
        QHash<QWidget *, bool> kept;
        collect(m_form, false, controls, kept);
        // Containers come before their controls, so a control sees its container's new size.
        for (QWidget *control : controls) {
            auto design = m_designs.find(control);
            if (design == m_designs.end() || design->widget.isNull())
                design = m_designs.insert(control, designOf(control, kept.value(control)));
            const QRect &was = design->geometry;
            const QSize parentNow = control->parentWidget()->size();
            if (design->keepSize) {
                // Docked to the top or bottom edge: spans the width and keeps to its edge.
                const bool fullWidth = was.left() <= 0 && was.right() + 1 >= design->parentSize.width();
                const bool bottom = fullWidth && was.bottom() + 1 >= design->parentSize.height();
                const bool top = fullWidth && was.top() <= 0;
                QRect now = was;
                if (top || bottom)
                    now.setWidth(was.width() + parentNow.width() - design->parentSize.width());
                if (bottom)
                    now.moveTop(was.top() + parentNow.height() - design->parentSize.height());
                control->setGeometry(now);
                continue;
            }
            control->setGeometry(Scale(was.x(), fx), Scale(was.y(), fy), Scale(was.width(), fx),
                                 Scale(was.height(), fy));
            if (QLayout *layout = control->layout()) {
                const QMargins &m = design->margins;
                layout->setContentsMargins(Scale(m.left(), fx), Scale(m.top(), fy), Scale(m.right(), fx), Scale(m.bottom(), fy));
            }
            // Lists, grids and pages lay their content out in their own units (column widths in
            // twips): a larger font there only cuts their headings.
            if (qobject_cast<QAbstractScrollArea *>(control) || qobject_cast<QWebEngineView *>(control))
                continue;
            // A frame laid out by a layout keeps its design font, which would otherwise come from
            // a scaled container: the layout places its controls at their design heights, which a
            // larger font would overflow.
            const double fontFactor = control->layout() ? 1 : std::min(fx, fy);
            QFont font = control->font();
            if (design->pointSize > 0)
                font.setPointSizeF(std::max(1.0, design->pointSize * fontFactor));
            else if (design->pixelSize > 0)
                font.setPixelSize(std::max(1, Scale(design->pixelSize, fontFactor)));
            control->setFont(font);
        }
        m_factorX = fx;
        m_factorY = fy;
    }
    emit CustomResize(fx, fy);
}
