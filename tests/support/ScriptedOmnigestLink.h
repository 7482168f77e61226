#pragma once

#include "platform/components/IOmnigestLink.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

// The integrated software's link of the tests: it writes nothing, records every call
// ("ImpostaProcedura 3", "Importa", "VerificaStato 12", "Consolida 15/03/2024|text|12", ...)
// and answers from its script. Installed for as long as the object lives: every component
// the program creates meanwhile is one of these, sharing the script.
class ScriptedOmnigestLink : public IOmnigestLink
{
public:
    struct Script
    {
        QStringList calls;
        // What Sincronizza answers for a client; none for the others.
        QMap<int, Differences> differences;
        QString description = QStringLiteral("Consolidamento di prova");
        bool complete = true;
        int created = 0;
        // Runs at every call, after it is recorded; a test makes a call work or fail in it.
        std::function<void(const QString &call)> onCall;
    };

    class Installation
    {
    public:
        Installation();
        ~Installation();
        Installation(const Installation &) = delete;
        Installation &operator=(const Installation &) = delete;
        Script &script() { return *m_script; }

    private:
        std::shared_ptr<Script> m_script;
        Factory m_previous;
    };

    explicit ScriptedOmnigestLink(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    void Importa() override;
    void ImpostaProcedura(int procedura) override;
    void VerificaStato(int idSoggetto) override;
    std::shared_ptr<Differences> Sincronizza(int idSoggetto) override;
    QString DescrizioneConsolidamento(int idSoggetto) override;
    void Consolida(const QString &data, const QString &descrizione, int idSoggetto) override;
    bool DatiCompleti(int idSoggetto) override;

private:
    void call(const QString &text);
    std::shared_ptr<Script> m_script;
};
