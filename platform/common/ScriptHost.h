#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QString>

// What a validator's script reaches of its owner form ("This" and the braces). Each
// member throws KvError for a name the form does not have.
class ScriptHost
{
public:
    virtual ~ScriptHost() = default;
    // This.Name(arguments): a public method of the form.
    virtual KvValue callMethod(const QString &name, const QList<KvValue> &arguments) = 0;
    // {Name.text}: the text of the form's control.
    virtual QString controlText(const QString &control) = 0;
    // This.Control.Property: a property of the form's control.
    virtual KvValue controlProperty(const QString &control, const QString &property) = 0;
};
