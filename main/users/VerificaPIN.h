#pragma once

#include <QString>

// The check that precedes every write to the archive, and the first PIN of a firm.
namespace Utility {

// True when the archive write may go on; False when the operator cancelled or an
// error was collected.
bool VerificaPIN();
// Shows the PIN box "Inserire il codice P.I.N." until the PIN whose hash is stored is
// typed (True) or the box is cancelled (False); a wrong PIN says so, without limit.
bool ChiediPIN(const QString &memorizzato);
// The right PIN has been typed once in this run.
extern bool PinVerificato;

} // namespace Utility

namespace ModuloMain {

// Asks a new PIN until it is given or cancelled and stores it (as a hash) in the firm
// record, creating the record when the firm has none; True when stored.
bool ManageInsertPIN();

} // namespace ModuloMain
