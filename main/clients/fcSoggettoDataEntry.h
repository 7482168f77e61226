#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IFormClass.h"

#include <QObject>
#include <memory>

// What the two client forms' descriptors share: no parameters and one key field,
// IDSoggetto of Soggetto.
class fcSoggettoDataEntry : public QObject, public IFormClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    // Created on first use.
    DataFields *fieldsClass() override;
    void InitMember() override;

private:
    std::unique_ptr<DataFields> m_fields;
};
