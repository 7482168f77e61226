/*
 * Holds the archive library's entry points: one creates the manager, the others apply the
 * archive's rules for names and end dates without needing a manager.
 */
#include "archive_engine/Regarch.h"
#include "archive_engine/Common.h"
#include "archive_engine/RegarchManager_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"

#include <QDate>

std::unique_ptr<_RegarchManager_C> Regarch::createManager()
{
    return std::make_unique<RegarchManager_C>();
}

QString Regarch::regolaNomi(const QString &text)
{
    return Common::NomeArchivio(text);
}

// An end of 20240230 is refused as no real day and 20240509 as earlier than a service of 20240510,
// while the same day passes. A service date that cannot be read skips the comparison.
QString Regarch::rifiutoDataFine(const QString &fine, const QString &data)
{
    const QString stored = fine.trimmed();
    if (stored.isEmpty())
        return QString();
    const CommonUtility &utility = CommonApplication::instance().utility();
    const QDate fineDate = Common::dataArchivio(stored);
    if (!fineDate.isValid())
        return QStringLiteral("La data di fine prestazione %1 non esiste!").arg(utility.DateToDisplay(stored));
    const QDate inizio = Common::dataArchivio(data.trimmed());
    if (inizio.isValid() && fineDate < inizio)
        return QStringLiteral("La data di fine prestazione %1 è precedente alla data della prestazione %2!")
            .arg(utility.DateToDisplay(stored), utility.DateToDisplay(data.trimmed()));
    return QString();
}
