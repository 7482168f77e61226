#include "platform/common/BoundControl.h"
#include "platform/common/LookUp.h"
#include "platform/common/ITextBox.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace {

// A memo box shows its text as "plainText", a line box as "text".
const char *textProperty(const QObject *object)
{
    return object->metaObject()->indexOfProperty("plainText") >= 0 ? "plainText" : "text";
}

} // namespace

BoundControl::BoundControl(ITextBox *box) : m_kind(box ? Kind::TextBox : Kind::None), m_box(box)
{
    if (box && box->widget()) {
        m_object = box->widget();
        m_watched = true;
    }
}

BoundControl::BoundControl(QAbstractButton *button) : m_kind(button ? Kind::Button : Kind::None), m_object(button)
{
}

BoundControl::BoundControl(LookUp *lookUp) : m_kind(lookUp ? Kind::LookUp : Kind::None), m_object(lookUp)
{
}

BoundControl BoundControl::fromObject(QObject *object)
{
    if (!object)
        return BoundControl();
    if (auto *box = dynamic_cast<ITextBox *>(object))
        return BoundControl(box);
    if (auto *lookUp = qobject_cast<LookUp *>(object))
        return BoundControl(lookUp);
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return BoundControl(button);
    BoundControl control;
    control.m_kind = Kind::Widget;
    control.m_object = object;
    return control;
}

bool BoundControl::isNull() const
{
    switch (m_kind) {
    case Kind::None:
        return true;
    case Kind::TextBox:
        // A box without a widget cannot be watched; it is trusted as long as the field holds it.
        return !m_box || (m_watched && m_object.isNull());
    default:
        return m_object.isNull();
    }
}

QAbstractButton *BoundControl::button() const
{
    return kind() == Kind::Button ? static_cast<QAbstractButton *>(m_object.data()) : nullptr;
}

LookUp *BoundControl::lookUp() const
{
    return kind() == Kind::LookUp ? static_cast<LookUp *>(m_object.data()) : nullptr;
}

QWidget *BoundControl::widget() const
{
    switch (kind()) {
    case Kind::TextBox:
        return m_box->widget();
    case Kind::LookUp:
        return lookUp()->textBox() ? lookUp()->textBox()->widget() : nullptr;
    case Kind::Button:
    case Kind::Widget:
        return qobject_cast<QWidget *>(m_object.data());
    case Kind::None:
        break;
    }
    return nullptr;
}

QString BoundControl::typeName() const
{
    switch (kind()) {
    case Kind::None:
        return QStringLiteral("Nothing");
    case Kind::LookUp:
        return QStringLiteral("NavLookUp");
    case Kind::TextBox:
        return m_box->widget() ? QString::fromLatin1(m_box->widget()->metaObject()->className()) : QStringLiteral("QXTextBox");
    default:
        return QString::fromLatin1(m_object->metaObject()->className());
    }
}

QString BoundControl::text() const
{
    switch (kind()) {
    case Kind::None:
        return QString();
    case Kind::TextBox:
        return m_box->text();
    case Kind::Button:
        return button()->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::LookUp:
        return lookUp()->textBox() ? lookUp()->textBox()->text() : QString();
    case Kind::Widget:
        return m_object->property(textProperty(m_object)).toString();
    }
    return QString();
}

void BoundControl::setText(const QString &text) const
{
    switch (kind()) {
    case Kind::None:
        break;
    case Kind::TextBox:
        m_box->setText(text);
        break;
    case Kind::Button:
        button()->setChecked(text.trimmed() != QLatin1String("0") && !text.trimmed().isEmpty());
        break;
    case Kind::LookUp:
        if (lookUp()->textBox())
            lookUp()->textBox()->setText(text);
        break;
    case Kind::Widget:
        m_object->setProperty(textProperty(m_object), text);
        break;
    }
}
