#include "main/services/Frazionate_C.h"
#include "main/services/PreElaborazionePrestazioni.h"
#include "main/services/PrestazioniLavoro.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

namespace {

QString tabella(const char *name)
{
    return CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(name));
}

// "Multipla" for a service of several persons, else its client's name: the count from the
// persons' index, the one person's client only for a service of one.
QString denominazione()
{
    return QStringLiteral("iif((SELECT count(*) FROM %1 AS ddp WHERE ddp.IDPrestazione = P.IDPrestazione) > 1, 'Multipla', "
                          "(SELECT so.Denominazione FROM %1 AS ddp LEFT JOIN %2 AS so ON ddp.IDCliente = so.IDSoggetto "
                          "WHERE ddp.IDPrestazione = P.IDPrestazione LIMIT 1))")
        .arg(tabella("DETTAGLIOPRESTAZIONI"), tabella("Soggetto"));
}

QString stato()
{
    const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
    return dialect.IIfExpression(QStringLiteral("P.ModificatoUtente = 1 and P.Frazione =0"), QStringLiteral("1"),
                                 QStringLiteral("P.ModificatoUtente * sgn(P.Frazione) "));
}

// A small service with at least one person (a person of an unknown link is none). The amount
// is no way into the rows ("+"): an index on it would leave the list's order to be sorted whole.
QString piccola()
{
    return QStringLiteral("+P.ImportoEuro > 0 AND +P.ImportoEuro < %1").arg(ModuloMain::SogliaFrazionate);
}

QString conPersona()
{
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 AS d WHERE d.IDPrestazione = P.IDPrestazione AND d.IDSoggetto IS NOT NULL)")
        .arg(tabella("DETTAGLIOPRESTAZIONI"));
}

// The services of the split groups (or of a mark above 0, which the grouping never gives),
// by group: the rows of one group are few, and a page sorts them among themselves.
QString gruppi(int parte, const char *frazione)
{
    // The client, or 0 where the name is "Multipla": several persons, or one of that name.
    return QStringLiteral("SELECT %1 AS Parte, %2 AS Stato, iif((SELECT count(*) FROM %4 AS d WHERE d.IDPrestazione = P.IDPrestazione) > 1,"
                          " 0, (SELECT iif(so.Denominazione IS 'Multipla' COLLATE BINARY, 0, d.IDCliente) FROM %4 AS d LEFT JOIN %8 AS so"
                          " ON d.IDCliente = so.IDSoggetto WHERE d.IDPrestazione = P.IDPrestazione LIMIT 1)) AS IDTizio,"
                          " P.IDPrestazione AS IDPrestazione,"
                          " P.Descrizione AS Descrizione, %3 AS Denominazione, P.DataRegistrazione AS DataRegistrazione,"
                          " P.ImportoEuro AS ImportoEuro, P.Frazione AS Frazione FROM %5 AS P WHERE P.Frazione %6 AND %7")
               .arg(parte)
               .arg(stato(), denominazione(), tabella("DETTAGLIOPRESTAZIONI"), tabella("Prestazioni"), QString::fromLatin1(frazione), piccola(),
                    tabella("Soggetto"))
           + conPersona();
}

// The services in no group of several persons: by description and date, as an index gives them.
QString multiple()
{
    return QStringLiteral("SELECT 2 AS Parte, %1 AS Stato, 0 AS IDTizio, P.IDPrestazione AS IDPrestazione, P.Descrizione AS Descrizione,"
                          " 'Multipla' AS Denominazione, P.DataRegistrazione AS DataRegistrazione, P.ImportoEuro AS ImportoEuro,"
                          " 0 AS Frazione FROM %2 AS P WHERE P.Frazione = 0 AND %3")
               .arg(stato(), tabella("Prestazioni"), piccola())
           + conPersona() + QStringLiteral(" AND %1 = 'Multipla'").arg(denominazione());
}

// The services in no group of one person: by client from the persons' index, each client's
// few services sorted among themselves.
QString singole()
{
    return QStringLiteral("SELECT 3 AS Parte, %1 AS Stato, DP.IDCliente AS IDTizio, P.IDPrestazione AS IDPrestazione,"
                          " P.Descrizione AS Descrizione, so.Denominazione AS Denominazione, P.DataRegistrazione AS DataRegistrazione,"
                          " P.ImportoEuro AS ImportoEuro, 0 AS Frazione FROM %2 AS DP CROSS JOIN %3 AS P ON P.IDPrestazione = DP.IDPrestazione"
                          " LEFT JOIN %4 AS so ON so.IDSoggetto = DP.IDCliente"
                          " WHERE P.Frazione = 0 AND %5 AND DP.IDSoggetto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 AS d"
                          " WHERE d.IDPrestazione = DP.IDPrestazione AND d.IDDettaglioPrestazione <> DP.IDDettaglioPrestazione)"
                          // As the name "Multipla" stands, not in another case: the mark is compared so.
                          " AND so.Denominazione IS NOT 'Multipla' COLLATE BINARY")
        .arg(stato(), tabella("DETTAGLIOPRESTAZIONI"), tabella("Prestazioni"), tabella("Soggetto"), piccola());
}

} // namespace

Frazionate_C::Frazionate_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>()) {}

void Frazionate_C::report(const KvError &error, const QString &member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".frazionate_c.") + member, ErrorEntry::Failure, true, 0);
}

std::shared_ptr<ParameterCollection> Frazionate_C::parametersClass()
{
    return m_parameters;
}

QString Frazionate_C::sqlCommand() const
{
    try {
        // One row a service, the groups first, then the services of several persons, then
        // those of one person by client: each part read by page in its own order.
        return gruppi(1, "< 0") + QStringLiteral(" UNION ALL ") + multiple() + QStringLiteral(" UNION ALL ") + singole()
               + QStringLiteral(" UNION ALL ") + gruppi(4, "> 0")
               + QStringLiteral(" ORDER BY Parte, Frazione, IDTizio, Descrizione, DataRegistrazione");
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_SqlCommand"));
        throw;
    }
}

void Frazionate_C::InitMember()
{
    try {
        using PrestazioniLavoro::Immagine;
        ValueList stati;
        const struct { int value; const char *code; const char *text; const char *picture; } voci[] = {
            {-1, "C", "Collegate", "collega.bmp"}, {1, "S", "Scollegate", "scollega.bmp"}, {0, "X", "", "vuota16.bmp"}};
        for (const auto &voce : voci) {
            ValueListItem &item = stati.Add(voce.value, QString::fromLatin1(voce.text));
            item.setCode(QString::fromLatin1(voce.code));
            item.setPicture(Immagine(voce.picture));
        }
        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"Sel", "Sel", 1000, 0, 0},
                                                    {"Stato", "Stato", 700, DataField::WholeNumber, DataField::Centre},
                                                    {"IDPrestazione", nullptr, -1, 0, 0},
                                                    {"ImportoEuro", "Importo", 1080, DataField::Amount, DataField::Right},
                                                    {"Denominazione", "Soggetto", 3000, 0, DataField::Centre},
                                                    {"DataRegistrazione", "Data Registrazione", 1455, DataField::Date, DataField::Centre},
                                                    {"Descrizione", nullptr, 4725, DataField::Text, 0},
                                                    {"Frazione", nullptr, -1, 0, 0}});
        // The tick column has no query column of its own.
        m_fields.item(QStringLiteral("Sel")).setSourceField(QString());
        m_fields.item(QStringLiteral("Stato")).setValueList(stati);
        m_fields.item(QStringLiteral("IDPrestazione")).setKey(true);
        m_parameters = std::make_shared<ParameterCollection>();
        m_parameters->Add(QStringLiteral("ModificaEliminaRegarch")).setValue(false);
        PrestazioniLavoro::LeggiPerPagina(m_extended, QStringLiteral("IDPrestazione"));
        if (m_extended) {
            if (!m_extended->contains(QStringLiteral("SortInBlocks")))
                m_extended->Add(QStringLiteral("SortInBlocks"));
            m_extended->item(QStringLiteral("SortInBlocks")).setValue(true);
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
        throw;
    }
}

bool Frazionate_C::DeleteCommand()
{
    if (!PrestazioniLavoro::ConfermaEliminazione())
        return true;
    try {
        PrestazioniLavoro::Elimina(PrestazioniLavoro::Chiave(m_fields));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"));
        throw;
    }
}
