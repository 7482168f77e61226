#pragma once

#include <QList>

// The automatic grouping of small services into split operations. Frazione 0 is no
// group, minus the first member's IDPrestazione a group; ModificatoUtente 1 marks a
// service whose grouping the operator fixed by hand, which the grouping leaves alone.
namespace ModuloMain {

// Services of more than 0 and less than this many euro go to the archive only in a group.
inline constexpr double SogliaFrazionate = 15000;

// Rebuilds every automatic group, in one write transaction: a failure changes nothing,
// is collected and passed on. The hourglass shows meanwhile.
bool PreElaborazionePrestazioni();
// The grouping before a grid's query: it runs only when a working service or its persons
// changed since the last grouping (ContatorePrestazioni), so that the marks are always those
// a grouping would give now, without taking the write lock at every query.
bool PreElaborazioneSeModificate();
// Marks the run's services as one group with minus firstId; fewer than two do nothing.
void updatecid(const QList<qint64> &ids, qint64 firstId);
// Hand-fixed services whose mark names a service that is no longer among them take
// minus their lowest id, so that no later group can reuse the old mark.
void RimarcaGruppiOrfani();

} // namespace ModuloMain
