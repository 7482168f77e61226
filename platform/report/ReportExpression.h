#pragma once

#include "platform/data/KvValue.h"

#include <QChar>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct ReportScope;

// An expression of a report layout: column names, numbers, "..." texts ("" for a
// quote), & and + joins (operands written side by side join too), arithmetic,
// comparisons, And/Or/Not, parentheses, IIf, Format, Trim, UCase, Val, the totals
// Sum and Count, Page and Pages, and Continued (a repeated group header).
class ReportExpression
{
public:
    // Stands for the page count in a text until the pages are painted.
    static constexpr QChar PagesMarker = QChar(0xE000);

    ReportExpression() = default;
    // A text that is no valid expression is error 5.
    static ReportExpression parse(const QString &text);

    bool isEmpty() const { return !m_root; }
    const QString &text() const { return m_text; }

    // Ties the column names to positions of the record source; answers the first
    // name that is no column, "" when every name was found.
    QString bind(const std::function<int(const QString &)> &columnOf);
    KvValue evaluate(const ReportScope &scope) const;

    bool hasTotals() const { return !m_totals.empty(); }
    void resetTotals();
    // Adds the current record to the totals.
    void accumulate(const ReportScope &scope);

    // A value as a report shows it: numbers in the locale's form, the empty states as "".
    static QString textOf(const KvValue &value);

    struct Node;

private:
    std::shared_ptr<Node> m_root;
    std::vector<Node *> m_totals;
    QString m_text;
};
