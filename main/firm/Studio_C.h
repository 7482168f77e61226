/*
 * Supplies the navigator with the form's title, its action name Studio_F and the field list, with
 * no parameters; InitMember must run before fieldsClass returns anything but null.
 */
#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IFormClass.h"

#include <QObject>
#include <memory>

// Opens the firm record form on the firm's one row of Studio.
class Studio_C : public QObject, public IFormClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Anagrafica studio"); }
    DataFields *fieldsClass() override { return m_fields.get(); }
    QString formAction() const override { return QStringLiteral("Studio_F"); }
    void InitMember() override;

private:
    std::unique_ptr<DataFields> m_fields;
};
