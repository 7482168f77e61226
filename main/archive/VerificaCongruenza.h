#pragma once

#include <QList>

// The check of the clients of the services about to go to the archive, into the error
// list, and its printout.
namespace ModuloMain {

// Empties the error list and checks every person of the services; answers the findings
// written.
int verificaCongruenza(const QList<int> &idPrestazioni);
// Prints the error list; False when there was no print form to run.
bool stampaErrori();

} // namespace ModuloMain
