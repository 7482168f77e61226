/*
 * Describes the regulations grid to the navigator: a fixed form name and button mask, no
 * parameters, an empty form action and filter, and a refused delete. The fields and the extended
 * properties are the only state; both stay null until InitMember or setExtendedProperties gives
 * them a value.
 */
#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

// The regulation documents of the installation's folder, listed afresh each time the
// grid opens and opened with the application the desktop associates with them.
class Normativa_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    using QObject::QObject;

    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return nullptr; }
    QString formName() const override { return QStringLiteral("Normativa"); }
    // The object keeps ownership: the caller gets a bare pointer that lasts only as long as
    // m_fields holds that list.
    DataFields *fieldsClass() override { return m_fields.get(); }
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override;
    QString formAction() const override { return QString(); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override { return false; }
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("NNNSN"); }
    void PrinterCommand() override;
    // Shared ownership: the object and its caller keep hold of the same collection, so a change
    // made by one is seen by the other.
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_properties = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_properties; }

private:
    std::unique_ptr<DataFields> m_fields;
    std::shared_ptr<ParameterCollection> m_properties;
};
