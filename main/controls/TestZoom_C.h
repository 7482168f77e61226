#pragma once

#include "platform/navigator/IFormClass.h"

#include <QObject>

// Opens the form on which a look-up over the services is tried.
class TestZoom_C : public QObject, public IFormClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Test Zoom"); }
    DataFields *fieldsClass() override { return nullptr; }
    QString formAction() const override { return QStringLiteral("TestZoom_F"); }
    void InitMember() override {}
};
