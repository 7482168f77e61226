#pragma once

#include "archive_engine/RegarchEngine_C.h"
#include "archive_engine/Verifica_C.h"
#include "archive_engine/_RegarchManager_C.h"
#include "platform/errors/KvError.h"

#include <QHash>
#include <functional>
#include <optional>

// The archive manager: every writing method runs in its own pair of transactions (archive,
// then main) nested in the caller's, asks the warnings once and commits or rolls back.
class RegarchManager_C : public _RegarchManager_C
{
public:
    RegarchManager_C() = default;

    void SalvaRegistrazione(int idPrestazione) override;
    void SalvaRegistrazioni(const QList<int> &IDPrestazioni, bool frazionata) override;
    int RecuperaPrestazione(int idPrestazioneRegarch) override;
    void ModificaPrestazione(int idPrestazioneAO, int idPrestazioneRegarch, const QString &DataRettifica) override;
    void ModificaFrazionata(int idPrestazioneAO, int idPrestazioneRegarch, const QString &DataRettifica) override;
    bool EliminaPrestazione(int idPrestazioneRegarch, const QString &DataRettifica) override;
    void ModificaSoggetto(int idSoggettoAO, const QString &DataRettifica) override;
    void EliminaSoggetto(int idSoggettoAO, const QString &DataRettifica) override;
    bool EsisteSoggetto(int idSoggettoAO) override;
    bool SoggettoEliminabile(int idSoggettoAO) override;

    bool lastCallFailed() const override { return m_lastCallFailed; }
    bool ConfermaDateConsolidamento(const QList<int> &IDPrestazioni) override;

private:
    // The state of one writing call between its steps and its closing.
    struct Call
    {
        std::optional<KvError> pending;
        bool operation = false;
        bool began = false;
        bool declined = false;   // the operator said No before anything began
    };

    // False after reporting a failure to read.
    bool leggiRegistrazioneAO(int idPrestazione, bool copia);
    // Why the archive row is no longer in force (changed or cancelled elsewhere); empty
    // while it is, or when there is no such row.
    QString fuoriVigore(int idPrestazioneRegarch);
    // Whether the archive row is still the version in force; when it is not, the refusal is
    // reported and the call must write nothing.
    bool inVigore(int idPrestazioneRegarch, const QString &suffix);
    // The services of a split group as the working register holds them now (a member linked
    // since joins it, in date order); each listed member that left the group is told as a warning.
    QList<int> gruppoInVigore(const QList<int> &IDPrestazioni);
    // The rows in force of the registration of the row, and the fraction the change goes
    // through, kept until the change is committed.
    void ricordaRitirate(int idPrestazioneRegarch);
    // The working services deleted (one, or none when already gone); -1 after reporting a failure.
    int eliminaRegistrazioneAO(int idPrestazione);
    void beginOperation(Call &call);
    void beginTrans(Call &call);
    void commitTrans(Call &call);
    void askWarnings();
    // Runs the steps of a call and its closing; true when the call failed or was declined.
    bool frame(const QString &suffix, const std::function<void(Call &)> &steps);
    bool chiusura(const Call &call, const QString &suffix);
    // The frame of the two questions: no transaction, no warnings.
    void reading(const QString &suffix, const std::function<void()> &steps);

    bool m_vediWarningSingolo = true;
    RegarchEngine_C m_engine;
    Verifica_C m_verifica;
    int m_depth = 0;
    // The entries the error list held when the outermost call began: its caller's, not its own.
    int m_primo = 0;
    // The run's date question was asked and answered Yes, or there was nothing to ask.
    bool m_dateChieste = false;
    QHash<int, int> m_ritirande;
    bool m_lastCallFailed = false;
};
