/*
 * Gathers what stands in the way of saving a form and passes it to the ErrorReporter. Validate
 * works in three passes: the date and amount boxes, then the active validators, then the look-ups.
 * The passes share two sets of boxes, so that a validator keeps quiet about a box whose date or
 * amount was refused, and an optional look-up about a box a validator has named. Failure marks are
 * kept in the validators and look-ups themselves, and the reset methods reach them through the two
 * lists or by name.
 */
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/Validator.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/common/ITextBox.h"

#include <QCoreApplication>
#include <QSet>
#include <QWidget>

namespace {

// A form without an object name goes by its class name, so a plain unnamed widget gives "QWidget";
// a null form gives an empty text.
QString nameOf(const QObject *form)
{
    if (!form)
        return QString();
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

// Program, form and object, as the error list shows where a message comes from.
QString sourceOf(const QObject *form, const QString &name)
{
    // With a null form the middle part stays empty but both points remain, as in "App..Name".
    return QStringList{QCoreApplication::applicationName(), nameOf(form), name}.join(QLatin1Char('.'));
}

// Any type other than Validator::Warning is entered as a failure.
void reportFailure(const QString &message, int type, const QString &source)
{
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, message, source,
                                     type == Validator::Warning ? ErrorEntry::Warning : ErrorEntry::Failure, true, 0);
}

} // namespace

void FormControlsManager::AddValidator(std::shared_ptr<Validator> validator)
{
    if (!validator)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Validatore mancante."),
                      QStringLiteral("FormControlsManager.AddValidator"));
    // A name already in use is not refused here; the search by name then finds the one added
    // first.
    m_validators.append(std::move(validator));
}

void FormControlsManager::AddLookUp(std::shared_ptr<LookUp> lookUp)
{
    if (!lookUp)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Look-up mancante."),
                      QStringLiteral("FormControlsManager.AddLookUp"));
    m_lookUps.append(std::move(lookUp));
}

Validator &FormControlsManager::validator(const QString &name) const
{
    for (const auto &candidate : m_validators)
        if (candidate->name().compare(name, Qt::CaseInsensitive) == 0)
            return *candidate;
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Validatore sconosciuto: %1").arg(name),
                  QStringLiteral("FormControlsManager.Validator"));
}

LookUp &FormControlsManager::lookUp(const QString &name) const
{
    for (const auto &candidate : m_lookUps)
        if (candidate->name().compare(name, Qt::CaseInsensitive) == 0)
            return *candidate;
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Look-up sconosciuto: %1").arg(name),
                  QStringLiteral("FormControlsManager.LookUp"));
}

void FormControlsManager::Reset()
{
    for (const auto &candidate : m_validators)
        candidate->setFailed(false);
    for (const auto &candidate : m_lookUps)
        candidate->setFailed(false);
}

void FormControlsManager::ResetValidator(const QString &name)
{
    validator(name).setFailed(false);
}

bool FormControlsManager::Validate(bool reportOnly)
{
    // Both flags only gather results while the passes run on, so the operator gets all the
    // messages of one run together, not just the first.
    bool refused = false;
    bool warned = false;
    // Cleared on each run, so that datesRefused speaks of the last Validate alone.
    m_datesRefused = false;
    // A date that does not exist would be saved as no date at all: every date box of the
    // form is checked, also one that no validator watches.
    QSet<QWidget *> forms;
    // A set, because several validators usually share a form and its boxes must be scanned once.
    // Its order is not fixed, so neither is the order of messages between different forms.
    if (m_form)
        forms.insert(m_form);
    // The cast gives null for a validator with no form or with one that is not a widget, and such
    // a validator adds nothing to scan.
    for (const auto &candidate : m_validators)
        if (auto *form = qobject_cast<QWidget *>(candidate->form()))
            forms.insert(form);
    // A box holding an impossible date is named once for it; its other checks (required, range)
    // would speak of it as if nothing or something else had been typed.
    QSet<const ITextBox *> impossible;
    // The boxes a validator has already refused or warned about.
    QSet<const ITextBox *> named;
    for (QWidget *form : std::as_const(forms))
        for (QWidget *widget : form->findChildren<QWidget *>()) {
            // ITextBox is not a QObject, so the box is found by a cross-cast; other widgets give
            // null, read as two empty texts and passed over.
            const auto *box = dynamic_cast<const ITextBox *>(widget);
            const QString typed = box ? box->invalidDate() : QString();
            const QString amount = box ? box->invalidAmount() : QString();
            if (typed.isEmpty() && amount.isEmpty())
                continue;
            impossible.insert(box);
            // The box is named as its validator names it, else by the caption shown beside it.
            QString name;
            // The loop does not stop at a match: of several validators on one box, the last added
            // gives the name. Inactive ones count too, since only the name is wanted.
            for (const auto &candidate : m_validators)
                if (candidate->control().textBox() == box)
                    name = candidate->name();
            const QString caption = widget->accessibleName();
            QString message;
            // The amount's reason goes before the date texts, and it takes the validator's name
            // first, then the caption.
            if (!amount.isEmpty())
                message = QStringLiteral("Il campo [%1] non è valido: %2").arg(name.isEmpty() ? caption : name, amount);
            else if (!name.isEmpty())
                message = QStringLiteral("La data «%1» del campo %2 non è valida.").arg(typed, name);
            else if (!caption.isEmpty())
                message = QStringLiteral("La data [%1] «%2» non è valida.").arg(caption, typed);
            else
                message = QStringLiteral("La data «%1» non è valida.").arg(typed);
            // With neither name nor caption the text above would show empty brackets, so the
            // reason stands alone.
            if (name.isEmpty() && caption.isEmpty() && !amount.isEmpty())
                message = amount;
            reportFailure(message, Validator::Refusal,
                          sourceOf(form, !name.isEmpty() ? name : !caption.isEmpty() ? caption : widget->objectName()));
            refused = m_datesRefused = true;
        }
    for (const auto &candidate : m_validators) {
        // The set holds no null, so a validator whose control has no text box is not skipped by
        // this test.
        if (!candidate->active() || impossible.contains(candidate->control().textBox()))
            continue;
        const Validator::Outcome outcome = candidate->evaluate();
        // The mark follows the outcome both ways: a validator that passes now loses the mark of an
        // earlier run.
        candidate->setFailed(!outcome.passed);
        if (outcome.passed)
            continue;
        named.insert(candidate->control().textBox());
        QString message = outcome.message;
        if (message.trimmed().isEmpty())
            message = QStringLiteral("Il valore del campo %1 non è valido.").arg(candidate->name());
        reportFailure(message, outcome.validationType, sourceOf(candidate->form(), candidate->name()));
        (outcome.validationType == Validator::Warning ? warned : refused) = true;
    }
    for (const auto &candidate : m_lookUps) {
        const bool typed = candidate->textBox() && !candidate->textBox()->text().trimmed().isEmpty();
        // An optional look-up is checked only when its box holds text and no validator has named
        // that box. A required one is checked in any case, as an empty box is what it must catch.
        if (candidate->requiredType() <= 0 && (!typed || named.contains(candidate->textBox())))
            continue;
        bool passed = false;
        bool faulted = false;
        QString message;
        try {
            // A text matching no code would be saved as no value at all, required or not.
            passed = candidate->Revalidate(true);
            // Revalidate has already set or cleared the failure mark, so leaving here loses
            // nothing.
            if (candidate->requiredType() <= 0 && !candidate->unmatched())
                continue;
            message = candidate->unmatched()                    ? candidate->unmatchedMessage()
                      : candidate->requiredMessage().isEmpty() ? candidate->name() + QStringLiteral(" Non Inserito!")
                                                               : candidate->requiredMessage();
        } catch (const KvError &error) {
            // An error leaves Revalidate before it touches the mark, so the mark is set here.
            // passed is still false, which carries the message on to the report below.
            candidate->setFailed(true);
            faulted = true;
            message = QStringLiteral("Look-up \"%1\": %2").arg(candidate->name(), error.description());
        }
        if (passed)
            continue;
        const QWidget *box = candidate->textBox() ? candidate->textBox()->widget() : nullptr;
        // A look-up of the warning type only warns, also for a text that matches no row. An
        // optional look-up with such a text refuses, and so does one whose search failed, whatever
        // its type.
        const int type = !faulted && candidate->requiredType() == Validator::Warning ? Validator::Warning : Validator::Refusal;
        reportFailure(message, type, sourceOf(box ? box->window() : nullptr, candidate->name()));
        (type == Validator::Warning ? warned : refused) = true;
    }
    // A refusal settles the matter, so the operator is not asked about warnings reported beside
    // it.
    if (refused)
        return false;
    if (warned && !reportOnly) {
        ErrorReporter &errors = ErrorReporter::instance();
        if (errors.Answer() == 1)
            return true;
        // The operator declined a warning: the save stops, and that is no failure to show.
        errors.Report(ErrorNumbers::Abandoned, 0, QStringLiteral("Operazione annullata dall'utente."),
                      sourceOf(m_form, QStringLiteral("Validate")), ErrorEntry::Warning, true, 0);
        return false;
    }
    return true;
}
