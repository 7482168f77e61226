#pragma once

#include <QString>
#include <exception>
#include <string>

// The one exception of the program: "raise error N" throws it.
class KvError : public std::exception
{
public:
    KvError(int number, const QString &description, const QString &source = QString());

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    std::string m_what;
};
