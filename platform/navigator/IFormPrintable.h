#pragma once

#include <memory>

class ParameterCollection;
class PrintBase;
class QObject;
class QWidget;

// A print form: parameters, then OpenReport fills the report object.
class IFormPrintable
{
public:
    virtual ~IFormPrintable() = default;
    virtual std::shared_ptr<ParameterCollection> parameters() = 0;
    virtual void Init() = 0;
    virtual bool OpenReport() = 0;
    // The filled report; previewed or printed by the navigator.
    virtual QObject *reportObject() = 0;
    virtual bool supportFormFilter() const = 0;
    virtual PrintBase *basePrint() = 0;
    virtual void setBasePrint(PrintBase *basePrint) = 0;
    virtual QWidget *form() = 0;
};
