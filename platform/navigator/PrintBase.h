#pragma once

#include "platform/navigator/ParameterCollection.h"

#include <QObject>
#include <memory>

class IFormPrintable;
class Navigator;

// Handed to print forms, kept and given back; the navigator calls nothing on it.
class PrintBase : public QObject
{
    Q_OBJECT
public:
    explicit PrintBase(QObject *parent = nullptr) : QObject(parent) {}
};

// The answer of Navigator::PrintObject: set the parameters, then run the print.
class PrintRequest
{
public:
    PrintRequest() = default;
    PrintRequest(Navigator *navigator, QObject *form);

    bool isValid() const { return m_form != nullptr; }
    // The print form's parameters after its Init; empty when there is no print form.
    std::shared_ptr<ParameterCollection> parameters() const;
    // Shows the print page, or fills and previews the report at once.
    bool Run();

private:
    Navigator *m_navigator = nullptr;
    QObject *m_form = nullptr;
};
