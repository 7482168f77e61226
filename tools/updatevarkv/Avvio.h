#pragma once

#include "tools/updatevarkv/Aggiornamenti.h"
#include "tools/updatevarkv/CPercorsi.h"
#include "tools/updatevarkv/Databases.h"
#include "tools/updatevarkv/Params.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class AdoConnection;
class SessionLock;

namespace UpdateVarKV {

class FrmWait;

// The database update program's run: its command line, the choice of the firms, the
// update of each firm's databases, the log and the result file.
class Avvio
{
public:
    // programFolder: where "AggiornamentiA.ini" and the update folder lie (the program's own).
    explicit Avvio(const QString &programFolder);
    ~Avvio();

    // The whole run; arguments are the items of the command line, each one item.
    void Main(const QStringList &arguments);

    // One firm, version after version; its log text grows in log.
    bool AggiornaDatabase(Database &firm, QString &log);
    // One folder's command files in one transaction on the database; first runs in it before
    // the files, last after them when they all succeeded.
    using Azione = std::function<void(AdoConnection &)>;
    bool EseguiComandi(const QString &databasePath, const QStringList &files, QString &log, bool commonFiles,
                       const Database &firm, const QString &dictionary, const Azione &first = {}, const Azione &last = {});
    bool AllineaDizionario(const QString &dictionary, const QString &databasePath, bool archive, QString &log);
    // The "{Table}" placeholders of a common file become the table of the firm's database
    // that the dictionary places it in; a table of any other logical database is an error.
    static QString SostituisciTabelle(const QString &command, const QString &dictionary, const Database &firm);
    // The logical database of a table in upper case; "" when the dictionary does not say.
    static QString DatabaseDellaTabella(const QString &dictionary, const QString &table);
    // The statements of a command file's text, as they are sent.
    static QStringList Statements(QString text);

    int MostraMessaggio(const QString &text, int buttons, const QString &title);
    void MostraAttesa(bool show);
    void MessaggioAttesa(const QString &text);
    void Logga(const QString &text);
    void CreaRisultato(const QString &path, bool failed);
    // The run logs of the LOG folder beyond the newest LogConservati - 1 go, before this
    // run writes its own.
    static void LimitaLog(const QString &folder);
    static constexpr int LogConservati = 20;
    void VediLog();

    // Run values.
    bool NoGUI = false;
    int Edizione = 0;
    QString NomeEseguibile;
    QString FileLog;
    QString UltimaCartellaAggiornamenti;
    Params params;
    CPercorsi percorsi;
    Aggiornamenti aggiornamenti;
    // Every line the wait window showed, in order.
    QStringList attese;
    // The archive registrations the alignment found for the operator to verify.
    QStringList daVerificare;

private:
    // Takes the database folder's session exclusive, waiting for another update or restore to
    // end; False, told, when other workstations are connected or the file cannot be locked.
    bool BloccaSessione(SessionLock &session);
    void chiusura();
    // A refusal before the run can go on: shown with windows; without, logged and in the result.
    void rifiutoIniziale(const QString &text);
    // An error that stopped the run: a refusal, with a failed result in either mode.
    void guasto(const QString &text);
    QString titolo() const;

    QString m_programFolder;
    QDateTime m_start;
    std::unique_ptr<FrmWait> m_wait;
    // Without windows, what would have been shown, for the result file.
    QStringList m_messaggi;
};

} // namespace UpdateVarKV
