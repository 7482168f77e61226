#pragma once

#include <QString>

// Asking the operator for the firm's PIN in the PIN window.
namespace ModuloMain {

// The PIN typed after Ok (trimmed), else "".
QString fnRequestPIN(const QString &caption);
// A new PIN typed twice: the PIN when both entries match, else "". annullato is set
// (only ever to True) when either question is cancelled or left empty.
QString RequestInsertPIN(bool nuovoCodice, bool &annullato);

} // namespace ModuloMain
