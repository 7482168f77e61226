#pragma once

#include "platform/navigator/IFormClass.h"

#include <QObject>

// Opens the duplication of the firm logged in.
class DuplicaStudio_c : public QObject, public IFormClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Duplicazione studio"); }
    DataFields *fieldsClass() override { return nullptr; }
    QString formAction() const override { return QStringLiteral("duplicastudio_f"); }
    void InitMember() override {}
};
