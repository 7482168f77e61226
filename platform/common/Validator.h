#pragma once

#include "platform/common/BoundControl.h"
#include "platform/common/ValidatorScript.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// A check of one control of a form before it saves: not blank, or a rule script, run
// only while its condition script holds.
class Validator
{
public:
    enum Type { Refusal = 1, Warning = 2 };

    // What one evaluation found.
    struct Outcome
    {
        bool passed = true;
        QString message;
        int validationType = Refusal;
        bool scriptFailed = false;   // the script could not be parsed or run; message says why
    };

    const BoundControl &control() const { return m_control; }
    void setControl(const BoundControl &control) { m_control = control; }
    // The owner form, "This" in the scripts: a ScriptHost when it is one, else seen through
    // its meta-object.
    QObject *form() const { return m_form; }
    void setForm(QObject *form) { m_form = form; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QString &message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    int validationType() const { return m_validationType; }
    void setValidationType(int type) { m_validationType = type; }
    // Empty: valid when the control is not blank.
    const QString &script() const { return m_script; }
    void setScript(const QString &script);
    // Empty: always applies; else the rule runs only when the condition leaves Result True.
    const QString &condition() const { return m_condition; }
    void setCondition(const QString &condition);
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // Stored; validation happens only through the controls manager.
    bool immediate() const { return m_immediate; }
    void setImmediate(bool immediate) { m_immediate = immediate; }
    // A rule in code on the control's text, run instead of the script where the condition
    // holds: the message it answers is the refusal, empty when the text passes.
    using Rule = std::function<QString(const QString &text)>;
    void setRule(Rule rule) { m_rule = std::move(rule); }
    int option() const { return m_option; }
    void setOption(int option) { m_option = option; }

    Outcome evaluate() const;
    // Evaluates now; with show set the failure mark follows the answer.
    bool Revalidate(bool show = true);
    bool failed() const { return m_failed; }
    void setFailed(bool failed) { m_failed = failed; }

private:
    // A script parsed once per text; a text that does not parse keeps its error.
    struct Parsed
    {
        std::optional<ValidatorScript> script;
        QString error;
    };
    static Parsed parse(const QString &text);
    bool runScript(const Parsed &parsed, ValidatorScript::State &state, QString *error) const;

    BoundControl m_control;
    QPointer<QObject> m_form;
    QString m_name;
    QString m_message;
    int m_validationType = Refusal;
    QString m_script, m_condition;
    Parsed m_parsedScript, m_parsedCondition;
    Rule m_rule;
    bool m_active = true;
    bool m_immediate = false;
    int m_option = 0;
    bool m_failed = false;
};
