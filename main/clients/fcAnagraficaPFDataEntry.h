#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IFormClass.h"

#include <QObject>
#include <memory>

// Describes the natural-person form to the navigator, which opens it for a new client.
class fcAnagraficaPFDataEntry : public QObject, public IFormClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Identificazione persone fisiche"); }
    // Created on first use.
    DataFields *fieldsClass() override;
    QString formAction() const override { return QStringLiteral("AnagraficaPF_F"); }
    void InitMember() override;

private:
    std::unique_ptr<DataFields> m_fields;
};
