#pragma once

#include <QString>

// Numbers of the older-format reports (kind-2 counter rows of regarchProgressivi) and the
// firm's identifiers. Every function reports its failure to the error reporter (collected)
// and answers its neutral value.
namespace ModuloMain {

// The number now stored in the firm's counter of that year: the next one (increment), or
// the highest number the firm's reports use. 0 after a failure.
int fnLockProgressivo(int idStudioRegarch, int anno, bool incremento);
// idProgressivi of the firm's counter row of that year; 0 when there is none.
int fnRecuperaIdProgressivo(int idStudioRegarch, int anno);
// The highest qaNumeroIdentificativo of the current firm's reports, any year.
int fnRecuperaMaxNumIdentificativo();
int fnProgressivoSegnalazione(int idSegnalazioni);
// The archive's id of the current firm; 0 while the archive holds no copy of its record.
int fnRestituisciIDStudioRegarch();
// Sets the setting IDStudio from the firm record (0 when there is none).
void SetIDStudio();
// True when the firm record holds a tax code.
bool DatiStudioInseriti();
// The code and description of a kind of reporting party; both left as given when unknown.
void sbDatiSegnalante(int idSoggettoSegnalante, QString &codice, QString &descrizione);
// The code of a sex id; "" when the id has no row.
QString decodeLckSesso(int idSesso);

// A registration of the archive is its number in its year (numbers restart every year).
// The statement that reads the idPrestazione of every archive row, whatever its state, of the
// registrations of `count` archive rows whose ids are bound in order as its parameters.
QString fnRigheRegistrazioni(const QString &tabellaPrestazioni, qsizetype count);
// A registration's number as the program names it: "000001/2024"; the number alone when the
// row holds no year.
QString fnNumeroAnno(const QString &numero, const QString &anno);

} // namespace ModuloMain
