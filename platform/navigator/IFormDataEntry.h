#pragma once

class FormBase;

// A data-entry form.
class IFormDataEntry
{
public:
    virtual ~IFormDataEntry() = default;
    virtual bool Save() = 0;
    // Answers whether the row was loaded; the navigator does not show a form opened for
    // change whose Read answers False. It ignores the answer of Delete.
    virtual bool Read() = 0;
    virtual bool Delete() = 0;
    virtual void Init() = 0;
    virtual void setBaseForm(FormBase *baseForm) = 0;
    virtual FormBase *baseForm() = 0;
};
