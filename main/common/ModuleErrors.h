#pragma once

#include <QString>

class KvError;

// Where the shared modules' failures come from, as the error list shows it.
namespace ModuleErrors {

// "program.module.procedure"
QString source(const QString &module, const QString &procedure);
// Collects a failure (kind 1) for the caller's top-level handler to show.
void collect(const KvError &error, const QString &module, const QString &procedure);

} // namespace ModuleErrors
