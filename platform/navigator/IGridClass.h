#pragma once

#include <QString>
#include <memory>

class DataFields;
class Navigator;
class ParameterCollection;

// A grid class: the statement, the columns and the actions behind a grid form.
class IGridClass
{
public:
    virtual ~IGridClass() = default;
    virtual void setCurrentNavigator(Navigator *navigator) = 0;
    virtual std::shared_ptr<ParameterCollection> parametersClass() = 0;
    virtual QString formName() const = 0;
    virtual DataFields *fieldsClass() = 0;
    // The navigator writes back the statement it ran; classes may ignore it.
    virtual void setSqlCommand(const QString &sql) = 0;
    virtual QString sqlCommand() const = 0;
    virtual QString formAction() const = 0;
    virtual void setFormAction(const QString &formAction) = 0;
    virtual QString formFilter() const = 0;
    virtual bool DeleteCommand() = 0;
    virtual void InitMember() = 0;
    // Letters "S"/"N": new, modify, delete, print, filter.
    virtual QString buttonsVisible() const = 0;
    virtual void PrinterCommand() = 0;
    virtual void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) = 0;
    virtual std::shared_ptr<ParameterCollection> extendedProperties() = 0;
};
