#include "archive_engine/Regarch.h"
#include "archive_engine/Common.h"
#include "archive_engine/RegarchManager_C.h"

std::unique_ptr<_RegarchManager_C> Regarch::createManager()
{
    return std::make_unique<RegarchManager_C>();
}

QString Regarch::regolaNomi(const QString &text)
{
    return Common::NomeArchivio(text);
}
