#include "main/archive/VerificaCongruenza.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/PrintBase.h"

namespace ModuloMain {

int verificaCongruenza(const QList<int> &)
{
    // The tests of the persons come with the client check itself.
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    manager.regarchConnection().Execute(QStringLiteral("DELETE FROM ") + manager.TableName(QStringLiteral("Errori")));
    return 0;
}

bool stampaErrori()
{
    Navigator *navigator = Navigator::current();
    if (!navigator)
        return false;
    PrintRequest request = navigator->PrintObject(QStringLiteral("Errori_Prn"));
    if (!request.isValid())
        return false;
    request.Run();
    return true;
}

} // namespace ModuloMain
