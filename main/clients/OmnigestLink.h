#pragma once

#include "platform/components/IOmnigestLink.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>

class Recordset;

// The link to the integrated management software through its exchange files in the
// folder PathOmnigest (the format is in README.md beside this file). A file is read again
// only when it changed, so that a command walking many clients reads it once.
class OmnigestLink : public IOmnigestLink
{
public:
    void Importa() override;
    void ImpostaProcedura(int procedura) override;
    void VerificaStato(int idSoggetto) override;
    std::shared_ptr<Differences> Sincronizza(int idSoggetto) override;
    QString DescrizioneConsolidamento(int idSoggetto) override;
    void Consolida(const QString &data, const QString &descrizione, int idSoggetto) override;
    // True when the client check before consolidation finds nothing to object; a client
    // that is not in the register is a failure (thrown).
    bool DatiCompleti(int idSoggetto) override;

    // The file of a procedure and the acknowledgements of the consolidations.
    static QString NomeFile(int procedura);
    static const QString FileConsolidati;
    // The receipts committed with their consolidation and not yet in the file.
    static const QString TabellaRicevute;
    // Appends the pending receipts of the firm to the file, then clears them; the start
    // runs it for what a program killed in between left. Throws when it cannot.
    static void ScriviRicevutePendenti();

private:
    struct Colonna
    {
        QString nome;     // as the register spells it
        bool numero;
        bool memo = false;        // a long text, where line breaks belong
        int dimensione = 0;       // characters the table defines, 0 when unbounded
    };
    struct Riga
    {
        int linea;
        int tipo;
        QString codice;
        QList<KvValue> valori;   // in the order of the file's data columns
    };
    struct Archivio
    {
        QString file;
        QDateTime modificato;
        qint64 dimensione = -1;
        QList<Colonna> colonne;
        QList<Riga> righe;
        QHash<QString, int> perCodice;   // upper-case code -> position in righe
    };

    static int posizione(const QList<Colonna> &colonne, const QString &nome);
    const Archivio &archivio(int procedura);
    const QList<Colonna> &colonneSoggetto();
    // The file's row of a stored client; null when the file does not list its code.
    const Riga *rigaDi(Recordset &cliente, const Archivio **archivio);
    static std::shared_ptr<Differences> differenze(const Archivio &archivio, const Riga &riga, Recordset &cliente);
    // Applies the state rule and records the state; a binned client keeps its state.
    int registraStato(Recordset &cliente, bool diverso);
    // The stored client a row stands for (by its code, or a codeless one of its kind and tax
    // code, which gets the code); 0 for a new one.
    int clienteNoto(const Archivio &archivio, const Riga &riga);
    // The card's refusals of a new client's row, each naming file, line, column and value;
    // warnings the operator may pass go to avvisi. codiciFiscali holds the tax codes of
    // the rows taken so far, with their lines.
    static QStringList rifiutiRiga(const Archivio &archivio, const Riga &riga, QHash<QString, int> &codiciFiscali, QStringList &avvisi);
    static KvValue valore(const Archivio &archivio, const Riga &riga, const QString &nome);
    int inserisci(const Archivio &archivio, const Riga &riga);

    int m_procedura = 0;
    std::map<int, Archivio> m_archivi;
    QList<Colonna> m_colonne;
};
