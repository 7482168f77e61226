#pragma once

#include "platform/data/AdoConnection.h"
#include "platform/data/KvValue.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const KvValue &value, std::ostream *out)
{
    switch (value.state()) {
    case KvValue::State::Empty: *out << "<Empty>"; break;
    case KvValue::State::Null: *out << "<Null>"; break;
    case KvValue::State::Nothing: *out << "<Nothing>"; break;
    case KvValue::State::Value: *out << value.variant().typeName() << ' ' << value.toString().toStdString(); break;
    }
}

namespace datatest {

// The error a call throws; number 0 ("nessun errore") when it throws none.
inline KvError thrown(const std::function<void()> &call)
{
    try {
        call();
    } catch (const KvError &error) {
        return error;
    }
    return KvError(0, QStringLiteral("nessun errore"));
}

// A new database file holding what the statements make.
inline void makeDatabase(const QString &file, const QStringList &statements)
{
    AdoConnection connection;
    connection.Create(file);
    for (const QString &sql : statements)
        connection.Execute(sql);
    connection.Close();
}

// The first column of the first row; Empty when there is no row.
inline KvValue scalar(AdoConnection &connection, const QString &sql)
{
    const std::shared_ptr<Recordset> rows = connection.Execute(sql);
    if (!rows || rows->eof())
        return KvValue();
    return rows->field(0).value();
}

// The first column of every row, as text ("<null>" for Null).
inline QStringList column(AdoConnection &connection, const QString &sql)
{
    QStringList values;
    const std::shared_ptr<Recordset> rows = connection.Execute(sql);
    for (; !rows->eof(); rows->MoveNext()) {
        const KvValue value = rows->field(0).value();
        values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
    }
    return values;
}

inline QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString backslashed(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// Everything below a folder, relative to it.
inline QStringList contents(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        names << info.fileName();
    return names;
}

} // namespace datatest
