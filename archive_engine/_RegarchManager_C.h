#pragma once

#include <QList>
#include <QString>

// The archive manager's interface, its ten methods in slot order. No method lets an error
// reach its caller: failures are collected in the host's error list, and lastCallFailed
// tells the caller to roll back its own work. The list then holds the failure's entry: the
// caller shows or clears it, or the next call meets it as an error of its own.
class __attribute__((visibility("default"))) _RegarchManager_C
{
public:
    virtual ~_RegarchManager_C() = default;

    virtual void SalvaRegistrazione(int idPrestazione) = 0;
    virtual void SalvaRegistrazioni(const QList<int> &IDPrestazioni, bool frazionata) = 0;
    // The IDPrestazione of the editing copy; 0 on failure.
    virtual int RecuperaPrestazione(int idPrestazioneRegarch) = 0;
    virtual void ModificaPrestazione(int idPrestazioneAO, int idPrestazioneRegarch, const QString &DataRettifica) = 0;
    virtual void ModificaFrazionata(int idPrestazioneAO, int idPrestazioneRegarch, const QString &DataRettifica) = 0;
    // True when the cancellation was committed; False with lastCallFailed False when the
    // operator declined the split-group question.
    virtual bool EliminaPrestazione(int idPrestazioneRegarch, const QString &DataRettifica) = 0;
    virtual void ModificaSoggetto(int idSoggettoAO, const QString &DataRettifica) = 0;
    virtual void EliminaSoggetto(int idSoggettoAO, const QString &DataRettifica) = 0;
    virtual bool EsisteSoggetto(int idSoggettoAO) = 0;
    virtual bool SoggettoEliminabile(int idSoggettoAO) = 0;

    // The last call failed or was abandoned: nothing of it was written.
    virtual bool lastCallFailed() const = 0;
    // Before the first registration of a consolidation run: asks once whether the run may
    // register services dated before what the archive already holds (nothing asked when none
    // is). True to go on; then the run's registrations are not compared with the archive's
    // dates one by one. False when the operator declined or the archive could not be read.
    virtual bool ConfermaDateConsolidamento(const QList<int> &IDPrestazioni) = 0;
};
