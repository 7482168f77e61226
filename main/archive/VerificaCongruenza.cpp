#include "main/archive/VerificaCongruenza.h"
#include "main/common/AnomalieSoggetto.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/PrintBase.h"
#include "shared/system/Utility.h"

namespace {

void report(const KvError &error, const char *procedure)
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".ConsolidaGrid_F.") + QString::fromLatin1(procedure),
                                         ErrorEntry::Failure, true, 0);
}

} // namespace

namespace ConsolidaGrid_F {

void verificaCongruenza(qint32 idSoggetto)
{
    try {
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        const QString insert = QStringLiteral("insert into %1 (IDSoggetto, IDErrore, Errore) values (?, ?, ?)")
                                   .arg(manager.TableName(QStringLiteral("errori")));
        for (const ModuloMain::AnomaliaSoggetto &finding : ModuloMain::fnAnomalieSoggetto(idSoggetto))
            BoundStatement::execute(manager.regarchConnection(), insert,
                                    {KvValue(idSoggetto), KvValue(finding.codice), KvValue(finding.messaggio)});
    } catch (const KvError &error) {
        report(error, "verificaCongruenza");
        throw;
    }
}

void stampaErrori()
{
    try {
        Navigator *navigator = Navigator::current();
        if (!navigator)
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nessun navigatore attivo."));
        PrintRequest request = navigator->PrintObject(QStringLiteral("Errori_Prn"));
        if (!request.isValid())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        if (!request.Run())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
    } catch (const KvError &error) {
        report(error, "stampaErrori");
        throw;
    }
}

} // namespace ConsolidaGrid_F
