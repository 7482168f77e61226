#pragma once

#include "platform/common/ScriptHost.h"

#include <QPointer>

class QObject;

// A form seen by scripts through Qt's meta-objects: its Q_INVOKABLE methods and public
// slots, and its child controls by object name (names without regard to case). A
// button's Value is its checked state.
class ObjectScriptHost : public ScriptHost
{
public:
    explicit ObjectScriptHost(QObject *form) : m_form(form) {}

    KvValue callMethod(const QString &name, const QList<KvValue> &arguments) override;
    QString controlText(const QString &control) override;
    KvValue controlProperty(const QString &control, const QString &property) override;

private:
    QObject *form() const;
    QObject *child(const QString &name) const;

    QPointer<QObject> m_form;
};
