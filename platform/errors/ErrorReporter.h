#pragma once

#include "platform/errors/KvError.h"

#include <QList>
#include <QString>
#include <functional>

// One collected error or warning.
struct ErrorEntry
{
    enum Kind { Warning = 0, Failure = 1, LaunchFailure = 2 };

    int number = 0;
    int line = 0;
    QString description;
    QString source;
    int kind = Failure;
    bool flag = false;
    QString helpText{};

    bool isError() const { return kind >= Failure; }
};

// The one list of errors of a running program. Report and Add only record;
// the Show members present the list and then empty it.
class ErrorReporter
{
public:
    enum class Presentation { Show, ShowSave, AskContinue };
    // Presents entries; for AskContinue returns 1 to go on, 2 to stop.
    using Presenter = std::function<int(const QList<ErrorEntry> &, Presentation, const QString &title)>;

    static ErrorReporter &instance();

    void Clear();
    // Never throws. An entry equal to the last one (number and description) is not recorded twice.
    void Report(int number, int line, const QString &description, const QString &source,
                int kind = ErrorEntry::Failure, bool flag = true, int reserved = 0) noexcept;
    void Report(const KvError &error, const QString &source, int kind = ErrorEntry::Failure,
                bool flag = true) noexcept;
    void Add(int number, const QString &text, const QString &source, int kind = ErrorEntry::Failure,
             const QString &helpText = QString()) noexcept;
    // 1-based position.
    void Remove(int position);

    int errorCount() const { return static_cast<int>(m_entries.size()); }
    int count() const { return errorCount(); }
    bool hasErrors() const;
    bool hasWarnings() const;
    // 1-based position.
    ErrorEntry &item(int position);
    const QList<ErrorEntry> &entries() const { return m_entries; }
    QList<ErrorEntry> &entries() { return m_entries; }

    void ShowErrors();
    void ShowSaveErrors();
    // The pending Ask's reply; else asks "Si desidera continuare?" over the entries. 1 = Yes, 2 = No.
    int Answer();
    // Records a warning and asks Yes/No at once; the reply is kept for Answer.
    int Ask(int number, const QString &message, const QString &title, int reserved = 0,
            const QString &text = QString());

    bool quiet() const { return m_quiet; }
    void setQuiet(bool quiet) { m_quiet = quiet; }

    void BeginOperation() { ++m_operationDepth; }
    void EndOperation() { if (m_operationDepth > 0) --m_operationDepth; }
    int operationDepth() const { return m_operationDepth; }

    static void setPresenter(Presenter presenter);

private:
    int present(Presentation how, const QString &title = QString());

    QList<ErrorEntry> m_entries;
    int m_pendingAnswer = 0;
    bool m_quiet = true;
    int m_operationDepth = 0;
};
