#pragma once

#include <QList>
#include <QString>
#include <utility>

// The body of one repeated block of a template and the rows made from it. The values
// are put in as given: the caller escapes what is page text.
class Repeater
{
public:
    using Tokens = QList<std::pair<QString, QString>>;

    explicit Repeater(const QString &body = QString()) : m_body(body) {}
    const QString &body() const { return m_body; }

    // A copy of the body with the tokens replaced in the order given, so that a token
    // inside an earlier value is filled by a later one.
    QString Riga(const Tokens &tokens, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) const;

private:
    QString m_body;
};
