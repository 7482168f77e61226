#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IFormClass.h"

#include <QObject>

// Opens the report wizard on a new, empty report.
class sosSegnalazioniNuova_C : public QObject, public IFormClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Wizard segnalazioni sospette"); }
    DataFields *fieldsClass() override { return &m_fields; }
    QString formAction() const override { return QStringLiteral("WizSegnalazioneUIF_F"); }
    void InitMember() override
    {
        m_fields.Clear();
        m_fields.Add(QStringLiteral("IDStudio")).setType(DataField::WholeNumber);
    }

private:
    DataFields m_fields;
};
