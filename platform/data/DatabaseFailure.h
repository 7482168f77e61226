#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The operator's words for a database file that cannot be used: what is wrong with the
// file, named in full, with the engine's own text kept as detail.
namespace DatabaseFailure {

// nativeError: the engine's (extended) result code; waited: milliseconds spent waiting
// for a lock, for a file that stayed locked.
QString describe(int nativeError, const QString &file, const QString &detail, int waited = 0);
// The text of the waiting window while another connection keeps the file locked.
QString waiting(const QString &file, int secondsLeft);

// Who is connected to a database file, by its register of connections; the register's
// owner installs the reader.
void setHolders(std::function<QStringList(const QString &file)> reader);
QStringList holders(const QString &file);

} // namespace DatabaseFailure
