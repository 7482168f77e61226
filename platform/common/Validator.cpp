/*
 * Decides whether a control's value passes its check. The condition and the rule script are parsed
 * when they are set, and evaluate then runs the condition, followed by the rule in code, else the
 * script, else a plain not-blank test. KvErrors from parsing or running a script do not leave the
 * class: they come back as a failed Outcome of type Refusal.
 */
#include "platform/common/Validator.h"
#include "platform/common/ObjectScriptHost.h"
#include "platform/errors/KvError.h"

#include <QObject>

// A text of blanks alone leaves both members unset, which evaluate takes as no script at all.
Validator::Parsed Validator::parse(const QString &text)
{
    Parsed parsed;
    if (text.trimmed().isEmpty())
        return parsed;
    try {
        parsed.script.emplace(text);
    } catch (const KvError &error) {
        parsed.error = error.description();
    }
    return parsed;
}

void Validator::setScript(const QString &script)
{
    m_script = script;
    m_parsedScript = parse(script);
}

void Validator::setCondition(const QString &condition)
{
    m_condition = condition;
    m_parsedCondition = parse(condition);
}

bool Validator::runScript(const Parsed &parsed, ValidatorScript::State &state, QString *error) const
{
    if (!parsed.error.isEmpty()) {
        *error = parsed.error;
        return false;
    }
    try {
        // A form that is no ScriptHost is wrapped for this one run. Without a form the script gets
        // a null host and fails only if it reaches for This.
        if (auto *host = dynamic_cast<ScriptHost *>(m_form.data())) {
            parsed.script->run(state, host);
        } else {
            ObjectScriptHost adapter(m_form);
            parsed.script->run(state, m_form ? &adapter : nullptr);
        }
        return true;
    } catch (const KvError &failure) {
        *error = failure.description();
        return false;
    }
}

Validator::Outcome Validator::evaluate() const
{
    Outcome outcome;
    outcome.message = m_message;
    outcome.validationType = m_validationType;
    const bool blank = m_control.isBlank();
    auto scriptFailure = [&](const QString &which, const QString &error) {
        outcome.passed = false;
        outcome.scriptFailed = true;
        outcome.validationType = Refusal;
        outcome.message = QStringLiteral("%1 del validatore \"%2\": %3").arg(which, m_name, error);
        return outcome;
    };

    if (m_parsedCondition.script || !m_parsedCondition.error.isEmpty()) {
        ValidatorScript::State state;
        state.isBlankField = blank;
        state.message = m_message;
        state.validationType = m_validationType;
        QString error;
        if (!runScript(m_parsedCondition, state, &error))
            return scriptFailure(QStringLiteral("Condizione"), error);
        // A condition that never assigns Result counts as not met, and the check passes. Its
        // message and type are dropped with its state.
        if (!state.resultAssigned || !state.result.toBool())
            return outcome;
    }

    // The rule in code comes first, so the script is not run, nor its parse error told, while a
    // rule is set.
    if (m_rule) {
        const QString refusal = m_rule(m_control.text());
        outcome.passed = refusal.isEmpty();
        if (!outcome.passed)
            outcome.message = refusal;
        return outcome;
    }
    if (!m_parsedScript.script && m_parsedScript.error.isEmpty()) {
        outcome.passed = !blank;
        return outcome;
    }
    ValidatorScript::State state;
    state.isBlankField = blank;
    state.message = m_message;
    state.validationType = m_validationType;
    QString error;
    if (!runScript(m_parsedScript, state, &error))
        return scriptFailure(QStringLiteral("Regola"), error);
    // Without a verdict, a message the script gave is the failure it meant.
    outcome.passed = state.resultAssigned ? state.result.toBool() : !state.messageAssigned;
    outcome.message = state.message;
    // The script may change the type as well, for instance from Refusal to Warning.
    outcome.validationType = state.validationType;
    return outcome;
}

bool Validator::Revalidate(bool show)
{
    const bool passed = evaluate().passed;
    if (show)
        m_failed = !passed;
    return passed;
}
