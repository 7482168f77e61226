#pragma once

#include <QString>
#include <memory>

class DataFields;
class ParameterCollection;

// A class that describes a data-entry form to open.
class IFormClass
{
public:
    virtual ~IFormClass() = default;
    virtual std::shared_ptr<ParameterCollection> parametersClass() = 0;
    virtual QString formName() const = 0;
    virtual DataFields *fieldsClass() = 0;
    virtual QString formAction() const = 0;
    virtual void InitMember() = 0;
};
