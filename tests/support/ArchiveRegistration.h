#pragma once

#include "archive_engine/Regarch.h"
#include "platform/errors/ErrorReporter.h"

#include <QStringList>
#include <gtest/gtest.h>

// Registers a working service in the archive through the archive engine, as the service
// form's "registra" does; a failed call fails the test with what the engine collected.
// The errors are cleared afterwards.
inline void registraInArchivio(int idPrestazione)
{
    auto engine = Regarch::createManager();
    engine->SalvaRegistrazione(idPrestazione);
    QStringList texts;
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        texts << entry.description;
    EXPECT_FALSE(engine->lastCallFailed()) << texts.join(QLatin1Char('\n')).toStdString();
    ErrorReporter::instance().Clear();
}
