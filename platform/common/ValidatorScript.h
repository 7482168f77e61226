#pragma once

#include "platform/data/KvValue.h"

#include <QString>
#include <memory>
#include <vector>

class ScriptHost;

// A validator's rule or condition, parsed once into a tree and then run as often as
// needed. The script reads nothing but its own references: the field's blank state,
// the owner form's controls and methods; the texts it reads are data, never script.
class ValidatorScript
{
public:
    // What a run reads and writes besides the form.
    struct State
    {
        bool isBlankField = false;
        KvValue result;              // Empty until the script assigns it
        bool resultAssigned = false;
        QString message;
        bool messageAssigned = false;
        int validationType = 1;
    };

    // Parses the text; a text outside the language is error 5 naming the line and the cause.
    explicit ValidatorScript(const QString &text);
    ~ValidatorScript();
    ValidatorScript(ValidatorScript &&) noexcept;
    ValidatorScript &operator=(ValidatorScript &&) noexcept;

    // Runs the script; an unknown member of the form or a value of the wrong kind throws.
    void run(State &state, ScriptHost *form) const;

    struct Expression;
    struct Statement;

private:
    std::vector<std::unique_ptr<Statement>> m_statements;
};
