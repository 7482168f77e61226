#include "platform/errors/ErrorReporter.h"
#include "platform/errors/ErrorNumbers.h"

#include <cstdio>

namespace {

ErrorReporter::Presenter &presenter()
{
    static ErrorReporter::Presenter value;
    return value;
}

// Without a user interface the list goes to the standard error stream.
int presentOnStderr(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how, const QString &)
{
    for (const ErrorEntry &entry : entries)
        std::fprintf(stderr, "%s %d: %s (%s)\n", entry.isError() ? "Errore" : "Avviso", entry.number,
                     qPrintable(entry.description), qPrintable(entry.source));
    return how == ErrorReporter::Presentation::AskContinue ? 2 : 1;
}

} // namespace

ErrorReporter &ErrorReporter::instance()
{
    static ErrorReporter reporter;
    return reporter;
}

void ErrorReporter::setPresenter(Presenter value)
{
    presenter() = std::move(value);
}

void ErrorReporter::Clear()
{
    m_entries.clear();
    m_pendingAnswer = 0;
}

void ErrorReporter::Report(int number, int line, const QString &description, const QString &source, int kind,
                           bool flag, int) noexcept
{
    try {
        if (!m_entries.isEmpty() && m_entries.last().number == number
            && m_entries.last().description == description)
            return;
        ErrorEntry entry;
        entry.number = number;
        entry.line = line;
        entry.description = description;
        entry.source = source;
        entry.kind = kind;
        entry.flag = flag;
        m_entries.append(entry);
    } catch (...) {
    }
}

void ErrorReporter::Report(const KvError &error, const QString &source, int kind, bool flag) noexcept
{
    Report(error.number(), 0, error.description(), source.isEmpty() ? error.source() : source, kind, flag, 0);
}

void ErrorReporter::Add(int number, const QString &text, const QString &source, int kind,
                        const QString &helpText) noexcept
{
    try {
        ErrorEntry entry;
        entry.number = number;
        entry.description = text;
        entry.source = source;
        entry.kind = kind;
        entry.helpText = helpText;
        m_entries.append(entry);
    } catch (...) {
    }
}

void ErrorReporter::Remove(int position)
{
    if (position < 1 || position > m_entries.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("ErrorReporter.Remove"));
    m_entries.removeAt(position - 1);
}

bool ErrorReporter::hasErrors() const
{
    for (const ErrorEntry &entry : m_entries)
        if (entry.isError())
            return true;
    return false;
}

bool ErrorReporter::hasWarnings() const
{
    for (const ErrorEntry &entry : m_entries)
        if (entry.kind == ErrorEntry::Warning)
            return true;
    return false;
}

ErrorEntry &ErrorReporter::item(int position)
{
    if (position < 1 || position > m_entries.size())
        throw KvError(ErrorNumbers::OutOfRange, QStringLiteral("Indice non compreso nell'intervallo."),
                      QStringLiteral("ErrorReporter.Item"));
    return m_entries[position - 1];
}

int ErrorReporter::present(Presentation how, const QString &title)
{
    // An abandonment is not a failure: it is never shown, and neither is what a caller
    // passes on after it ("already reported"): the operator's own No stopped the operation.
    // A failure passed on without a text of its own says nothing to the operator: it is
    // left out, unless nothing else would tell that it failed.
    bool abandoned = false;
    for (const ErrorEntry &entry : m_entries)
        abandoned = abandoned || entry.number == ErrorNumbers::Abandoned;
    QList<ErrorEntry> shown;
    const ErrorEntry *untold = nullptr;
    for (const ErrorEntry &entry : m_entries) {
        if (entry.number == ErrorNumbers::Abandoned || (abandoned && entry.number == ErrorNumbers::AlreadyReported))
            continue;
        if (entry.description.trimmed().isEmpty()) {
            if (!untold)
                untold = &entry;
            continue;
        }
        shown.append(entry);
    }
    if (shown.isEmpty() && untold) {
        shown.append(*untold);
        shown.last().description = QStringLiteral("Operazione non riuscita.");
    }
    m_entries.clear();
    m_pendingAnswer = 0;
    if (shown.isEmpty())
        return 1;
    const Presenter &show = presenter();
    return show ? show(shown, how, title) : presentOnStderr(shown, how, title);
}

void ErrorReporter::ShowErrors()
{
    present(Presentation::Show);
}

void ErrorReporter::ShowSaveErrors()
{
    present(Presentation::ShowSave);
}

int ErrorReporter::Answer()
{
    if (m_pendingAnswer != 0) {
        const int answer = m_pendingAnswer;
        Clear();
        return answer;
    }
    if (m_entries.isEmpty())
        return 1;
    return present(Presentation::AskContinue) == 1 ? 1 : 2;
}

int ErrorReporter::Ask(int number, const QString &message, const QString &title, int, const QString &text)
{
    Add(number, message, text, ErrorEntry::Warning);
    const QList<ErrorEntry> question{m_entries.last()};
    const Presenter &show = presenter();
    const int reply = show ? show(question, Presentation::AskContinue, title)
                           : presentOnStderr(question, Presentation::AskContinue, title);
    m_pendingAnswer = reply == 1 ? 1 : 2;
    return m_pendingAnswer;
}
