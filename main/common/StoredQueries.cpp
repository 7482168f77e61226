#include "main/common/StoredQueries.h"
#include "main/common/ModuleErrors.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Catalog.h"
#include "platform/data/Command.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace ModuloMain {

bool ExecCreateQuery(const QString &logicalName, const QString &dictionaryConnection, const QString &targetConnection)
{
    AdoConnection target;
    AdoConnection dictionary;
    auto closeBoth = [&] {
        target.Close();
        dictionary.Close();
    };
    try {
        target.Open(targetConnection);
        dictionary.Open(dictionaryConnection);

        Command database;
        database.setActiveConnection(dictionary);
        database.setCommandText(QStringLiteral("Select * From QXDatabases Where NameDb = ?"));
        database.parameters().Append(Command::CreateParameter(QStringLiteral("NameDb"), 200, logicalName.toUpper()));
        auto found = database.Execute();
        if (!found || found->eof())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Database ") + logicalName + QStringLiteral(" inesistente nel dizionario"));
        const int id = found->value(QStringLiteral("ID")).toInt();
        found->Close();

        Catalog dictionaryCatalog;
        dictionaryCatalog.setActiveConnection(dictionary);
        try {
            dictionaryCatalog.tables().item(QStringLiteral("QXQuery"));
        } catch (const KvError &) {
            closeBoth();
            return false;
        }

        auto views = dictionary.Execute(QStringLiteral("Select name,body From QXQuery Where Source = %1 and drivercode = 1").arg(id));
        Catalog targetCatalog;
        targetCatalog.setActiveConnection(target);
        for (; views && !views->eof(); views->MoveNext()) {
            const QString name = views->value(QStringLiteral("name")).toString();
            const KvValue body = views->value(QStringLiteral("body"));
            if (!body.hasValue() || body.isBlank())
                throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La vista %1 non ha un testo nel dizionario").arg(name));
            try {
                Command drop;
                drop.setActiveConnection(target);
                drop.setCommandText(QStringLiteral("drop view if exists [") + name + QStringLiteral("]"));
                drop.Execute();
            } catch (const KvError &) {
                // The view is made anew below; its absence is no failure.
            }
            targetCatalog.views().Append(name, body.toString());
        }
        if (views)
            views->Close();
        closeBoth();
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, QStringLiteral("ModuloMain"), QStringLiteral("ExecCreateQuery"));
        closeBoth();
        return false;
    }
}

} // namespace ModuloMain
