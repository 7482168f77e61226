#pragma once

#include <QtGlobal>

// "Verifica" of the consolidation grid: the client check of the persons of the ticked
// services into the list Errori, which the operator then prints. The check only informs:
// the consolidation reads nothing of it.
namespace ConsolidaGrid_F {

// Writes one row of Errori per finding of the person (the client check's rules); a
// person that is not in the register, or a row that cannot be written, is reported
// and passed on.
void verificaCongruenza(qint32 idSoggetto);
// Prints Errori through the print form "Errori_Prn"; a failure is reported and passed on.
void stampaErrori();

} // namespace ConsolidaGrid_F
