#include "platform/common/ObjectScriptHost.h"
#include "platform/common/BoundControl.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QAbstractButton>
#include <QMetaMethod>
#include <QObject>
#include <QVariant>
#include <array>

namespace {

const QString Source = QStringLiteral("ObjectScriptHost");

QString formName(const QObject *form)
{
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

} // namespace

QObject *ObjectScriptHost::form() const
{
    if (!m_form)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il form del validatore non esiste più."), Source);
    return m_form;
}

QObject *ObjectScriptHost::child(const QString &name) const
{
    QObject *owner = form();
    const QList<QObject *> children = owner->findChildren<QObject *>();
    for (QObject *candidate : children)
        if (candidate->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    throw KvError(ErrorNumbers::InvalidCall,
                  QStringLiteral("Il form %1 non ha il controllo %2.").arg(formName(owner), name), Source);
}

KvValue ObjectScriptHost::callMethod(const QString &name, const QList<KvValue> &arguments)
{
    QObject *owner = form();
    const QMetaObject *meta = owner->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal
            || QString::fromLatin1(method.name()).compare(name, Qt::CaseInsensitive) != 0
            || method.parameterCount() != arguments.size() || arguments.size() > 10)
            continue;
        // Each argument converted to the parameter's type, kept alive for the call.
        std::array<QVariant, 10> values;
        std::array<QGenericArgument, 10> passed;
        for (int p = 0; p < arguments.size(); ++p) {
            const QMetaType type = method.parameterMetaType(p);
            QVariant value = arguments.at(p).hasValue() ? arguments.at(p).variant() : QVariant(QString());
            if (type.id() != QMetaType::QVariant && !value.convert(type))
                throw KvError(ErrorNumbers::TypeMismatch,
                              QStringLiteral("Tipo non corrispondente nell'argomento %1 di %2.").arg(p + 1).arg(name), Source);
            values[p] = value;
            // A QVariant parameter takes the variant itself, any other type the variant's content.
            passed[p] = QGenericArgument(type.name(), type.id() == QMetaType::QVariant
                                                          ? static_cast<const void *>(&values[p]) : values[p].constData());
        }
        const QMetaType returnType = method.returnMetaType();
        QVariant result = returnType.id() == QMetaType::Void ? QVariant() : QVariant(returnType);
        QGenericReturnArgument returned = returnType.id() == QMetaType::Void
            ? QGenericReturnArgument()
            : QGenericReturnArgument(returnType.name(), result.data());
        if (!method.invoke(owner, Qt::DirectConnection, returned, passed[0], passed[1], passed[2], passed[3], passed[4],
                           passed[5], passed[6], passed[7], passed[8], passed[9]))
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Chiamata di %1 non riuscita.").arg(name), Source);
        if (returnType.id() == QMetaType::Void)
            return KvValue();
        return KvValue(returnType.id() == QMetaType::QVariant ? result.value<QVariant>() : result);
    }
    throw KvError(ErrorNumbers::InvalidCall,
                  QStringLiteral("Il form %1 non ha il metodo %2 con %3 argomenti.").arg(formName(owner), name).arg(arguments.size()),
                  Source);
}

QString ObjectScriptHost::controlText(const QString &control)
{
    return BoundControl::fromObject(child(control)).text();
}

KvValue ObjectScriptHost::controlProperty(const QString &control, const QString &property)
{
    QObject *target = child(control);
    if (property.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0)
        if (auto *button = qobject_cast<QAbstractButton *>(target))
            return KvValue(button->isChecked());
    if (property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return KvValue(BoundControl::fromObject(target).text());
    const QMetaObject *meta = target->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (QString::fromLatin1(meta->property(i).name()).compare(property, Qt::CaseInsensitive) == 0)
            return KvValue(meta->property(i).read(target));
    throw KvError(ErrorNumbers::InvalidCall,
                  QStringLiteral("Il controllo %1 non ha la proprietà %2.").arg(control, property), Source);
}
