#include "main/clients/Omnigest_C.h"
#include "main/clients/Soggetti_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/os/ProfileFile.h"
#include "shared/system/Utility.h"

#include <QDir>

namespace {

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

QString sorgente(const QString &member)
{
    return Utility::ProgramName() + QStringLiteral(".Omnigest_C.") + member;
}

// A whole number of the row; false when the value is none.
bool intero(const KvValue &value, qint32 *number)
{
    bool ok = false;
    *number = value.isNull() ? 0 : value.toString().trimmed().toInt(&ok);
    return ok;
}

} // namespace

Omnigest_C::Omnigest_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("OmnigestDiff"));
    m_parameters->Add(QStringLiteral("idSoggetto"));
}

Omnigest_C::~Omnigest_C() = default;

void Omnigest_C::report(const KvError &error, const QString &member)
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(member), ErrorEntry::Failure, false, 0);
}

QStringList Omnigest_C::CodiciProcedura()
{
    const QString file = CommonApplication::instance().environment().programFolder() + QStringLiteral("omnigest")
                         + QDir::separator() + QStringLiteral("Procedure.ini");
    QStringList codici;
    for (int procedura = 1; procedura <= 7; ++procedura) {
        const QString codice = ProfileFile::readValue(file, QStringLiteral("Procedure"), QString::number(procedura));
        if (codice.isEmpty())
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il file %1 non indica il codice della procedura %2 del gestionale integrato.").arg(file).arg(procedura),
                          sorgente(QStringLiteral("CodiciProcedura")));
        codici << codice;
    }
    codici << codici.at(3);
    return codici;
}

QString Omnigest_C::sqlCommand() const
{
    // The recycle-bin view turns both "StatoSoggetto<>" into "StatoSoggetto=".
    return QStringLiteral(
        "Select StatoSoggetto, IDSoggetto, TipoSoggetto, Denominazione, CodiceFiscale as idFiscale, Provenienza, DataIdentificazione, "
        "nullif(trim(IndirizzoDomicilioSedeLegale), '') || ' - ' || nullif(trim(ComuneSedeLegale), '') as Residenza "
        "From [SOGGETTO] Where StatoSoggetto<> 5 And TipoSoggetto = 2 And trim(codiceomnigest) <> '' "
        "UNION ALL "
        "Select StatoSoggetto, IDSoggetto, TipoSoggetto, Denominazione, CodiceFiscale as idFiscale, Provenienza, DataIdentificazione, "
        "nullif(trim(IndirizzoResidenza), '') || ' - ' || nullif(trim(ComuneResidenza), '') as Residenza "
        "From [SOGGETTO] where StatoSoggetto<> 5 And TipoSoggetto = 1 And trim(codiceomnigest) <> '' "
        "Order By IDSoggetto");
}

void Omnigest_C::InitMember()
{
    try {
        DataFields &fields = m_fields;
        fields.Clear();
        const QStringList codici = CodiciProcedura();
        ValueList procedure;
        for (int i = 0; i < codici.size(); ++i)
            procedure.Add(i + 1, codici.at(i)).setCode(codici.at(i));

        struct Stato
        {
            int valore;
            const char *immagine;
            const char *codice;
            const char *testo;
        };
        const Stato stati[] = {{2, "pronta.bmp", "P", "Pronta per il consolidamento"},
                               {3, "incompleta.bmp", "I", "Dati Incompleti"},
                               {4, "consolidata.bmp", "C", "Consolidata"},
                               {1, "diversa.bmp", "D", "Dati disallineati"},
                               {5, "eliminata.bmp", "E", nullptr}};
        ValueList valori;
        for (const Stato &stato : stati) {
            ValueListItem &item = valori.Add(stato.valore, stato.testo ? QString::fromUtf8(stato.testo) : QString());
            item.setCode(QString::fromLatin1(stato.codice));
            item.setPicture(Soggetti_C::immagine(stato.immagine));
        }

        DataField &stato = Soggetti_C::colonna(fields, "StatoSoggetto", QStringLiteral(" "), 500, DataField::WholeNumber, DataField::Centre);
        stato.setValueList(valori);
        stato.setShowUnlisted(false);
        Soggetti_C::colonna(fields, "IDSoggetto", QStringLiteral("Codice"), 1000, DataField::WholeNumber, DataField::Right)
            .setTable(QStringLiteral("Soggetto"));
        Soggetti_C::colonna(fields, "Denominazione", QString(), 3890, DataField::Text, DataField::Left);
        Soggetti_C::colonna(fields, "TipoSoggetto", QStringLiteral("Tipo soggetto"), -1, DataField::WholeNumber, DataField::Right);
        Soggetti_C::colonna(fields, "idFiscale", QStringLiteral("Codice Fiscale Partita Iva"), 2000, DataField::Text, DataField::Left);
        Soggetti_C::colonna(fields, "Residenza", QStringLiteral("Indirizzo Residenza"), 3890, DataField::Text, DataField::Left);
        DataField &procedura = Soggetti_C::colonna(fields, "Provenienza", QStringLiteral("Procedura"), 1000, DataField::WholeNumber, DataField::Left);
        procedura.setValueList(procedure);
        procedura.setTranslateValues(true);
        Soggetti_C::colonna(fields, "DataIdentificazione", QStringLiteral("Data Identificazione"), 2000, DataField::Date, DataField::Centre);
        Soggetti_C::consentiOrdinamento(m_extended.get());
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
        throw;
    }
}

bool Omnigest_C::DeleteCommand()
{
    try {
        qint32 stato = 0;
        if (intero(m_fields.item(QStringLiteral("StatoSoggetto")).value(), &stato) && stato == 4) {
            Interaction::instance().msgBox(QStringLiteral("Questo soggetto risulta essere consolidato e") + QStringLiteral("\r\n")
                                               + QStringLiteral(" pertanto non può essere cestinato!"),
                                           Interaction::Critical);
            return false;
        }
        const KvValue key = m_fields.item(QStringLiteral("IDSoggetto")).value();
        qint32 idSoggetto = 0;
        if (!intero(key, &idSoggetto))
            throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: IDSoggetto = ") + key.toString());
        if (Interaction::instance().msgBox(utilizzata(idSoggetto) + QStringLiteral("\r\n") + QStringLiteral("Confermi la cancellazione?"),
                                           static_cast<int>(Interaction::YesNo) | Interaction::Question)
            != Interaction::Yes)
            return false;
        BoundStatement::execute(databases().mainConnection(),
                                QStringLiteral("UPDATE %1 SET StatoSoggetto=5 WHERE IDSoggetto=?").arg(databases().TableName(QStringLiteral("Soggetto"))),
                                {idSoggetto});
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"));
        return false;
    }
}

QString Omnigest_C::utilizzata(qint32 idSoggetto)
{
    try {
        auto rows = databases().mainConnection().OpenRecordset(
            QStringLiteral(" SELECT DISTINCT NumeroRegistrazione AS Numero, DataRegistrazione AS Data FROM %1 A INNER JOIN %2 B ON "
                           "B.IDPrestazione=A.IDPrestazione WHERE %3 IN(A.IDCliente, A.IDSoggetto)")
                .arg(databases().TableName(QStringLiteral("DettaglioPrestazioni")), databases().TableName(QStringLiteral("Prestazioni")))
                .arg(idSoggetto));
        QString elenco;
        for (; !rows->eof(); rows->MoveNext())
            elenco += QStringLiteral("%1").arg(rows->value(QStringLiteral("Numero")).toLongLong(), 5, 10, QLatin1Char('0'))
                      + QStringLiteral(" del ")
                      + CommonApplication::instance().utility().DateToDisplay(rows->value(QStringLiteral("Data")).toString())
                      + QStringLiteral("\r\n");
        rows->Close();
        if (!elenco.isEmpty())
            elenco = QStringLiteral("Il soggetto selezionato è presente nelle segnalazioni:") + QStringLiteral("\r\n\r\n") + elenco;
        return elenco;
    } catch (const KvError &error) {
        report(error, QStringLiteral("utilizzata"));
        return QString();
    }
}
