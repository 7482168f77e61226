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

// "Multipla" for a service of several persons, else its client's name.
const char kDenominazione[] =
    "(select iif(count(*) >1,'Multipla', First(so.denominazione)) "
    "From dettaglioprestazioni ddp left join soggetto so on ddp.idcliente = so.idsoggetto "
    "Where ddp.IDPrestazione = P.IDPrestazione group by ddp.idprestazione LIMIT 1)";

QString selezione(const char *condizione)
{
    const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
    const QString denominazione = QString::fromLatin1(kDenominazione);
    return QStringLiteral("SELECT DISTINCT ")
           + dialect.IIfExpression(QStringLiteral("P.ModificatoUtente = 1 and P.Frazione =0"), QStringLiteral("1"),
                                   QStringLiteral("P.ModificatoUtente * sgn(P.Frazione) "))
           + QStringLiteral(" as Stato, ")
           // The select list's own alias cannot be named here: the expression is repeated.
           + QStringLiteral(" iif(%1 ='Multipla',0,DP.IDCliente ) as IDTizio, ").arg(denominazione)
           + QStringLiteral("P.IDPrestazione, P.Descrizione,") + denominazione + QStringLiteral(" as Denominazione, ")
           + QStringLiteral(" P.DataRegistrazione, P.ImportoEuro, P.Frazione ")
           + QStringLiteral(" FROM (%1 AS P LEFT JOIN %2 AS DP ON DP.IDPrestazione = P.IDPrestazione) ")
                 .arg(tabella("Prestazioni"), tabella("DETTAGLIOPRESTAZIONI"))
           + QStringLiteral("Where p.ImportoEuro > 0 And p.ImportoEuro < %1").arg(ModuloMain::SogliaFrazionate)
           + QString::fromLatin1(condizione);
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
        return selezione(" And DP.IDSoggetto = 0 ") + QStringLiteral(" UNION ") + selezione(" And DP.IDSoggetto <> 0 ")
               + QStringLiteral(" ORDER BY  P.Frazione, IDTizio , P.Descrizione, P.DataRegistrazione");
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
