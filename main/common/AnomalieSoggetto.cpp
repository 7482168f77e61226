#include "main/common/AnomalieSoggetto.h"
#include "main/common/TaxCode.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QDate>
#include <functional>

namespace {

struct Test
{
    std::function<bool()> fails;
    const char *message;
};

} // namespace

namespace ModuloMain {

QList<AnomaliaSoggetto> fnAnomalieSoggetto(int idSoggetto)
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    auto row = BoundStatement::open(manager.mainConnection(),
                                    QStringLiteral("SELECT * FROM %1 WHERE IDSoggetto = ?").arg(manager.TableName(QStringLiteral("Soggetto"))),
                                    {KvValue(idSoggetto)});
    if (row->eof())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il soggetto %1 non è presente in anagrafica.").arg(idSoggetto));
    QList<AnomaliaSoggetto> findings = fnAnomalieSoggetto(*row);
    row->Close();
    return findings;
}

QList<AnomaliaSoggetto> fnAnomalieSoggetto(Recordset &row)
{
    const auto text = [&row](const char *column) {
        const KvValue value = row.value(QString::fromUtf8(column));
        return value.isNull() ? QString() : value.toString();
    };
    const auto empty = [&text](const char *column) { return text(column).trimmed().isEmpty(); };
    const auto notADate = [&text](const char *column) {
        const QString shown = CommonApplication::instance().utility().DateToDisplay(text(column).trimmed());
        return !QDate::fromString(shown, QStringLiteral("dd/MM/yyyy")).isValid();
    };
    const KvValue identification = row.value(QStringLiteral("TipoIdentificazione"));
    const bool document = !identification.isNull() && !identification.isEmpty() && identification.toLongLong() < 3;
    const KvValue form = row.value(QStringLiteral("lnkNaturaGiuridica"));

    QList<Test> tests;
    if (row.value(QStringLiteral("TipoSoggetto")).toLongLong() == 2) {
        tests = {
            {[&] { return empty("PartitaIVA"); }, "Il campo {Partita IVA} non può essere vuoto!"},
            {[&] { return empty("CodiceFiscale"); }, "Il campo {Codice Fiscale} non può essere vuoto!"},
            {[&] { return empty("Denominazione"); }, "Il campo {Denominazione} non può essere vuoto!"},
            {[&] { return !form.isNull() && !form.isEmpty() && form.toLongLong() == 0; }, "Il campo {Natura Giuridica} non può essere vuoto!"},
            {[&] { return empty("DataCostituzione"); }, "Il campo {Data Costituzione} non può essere vuoto!"},
            {[&] { return empty("DataIdentificazione"); }, "Il campo {Data Identificazione} non può essere vuoto!"},
            {[&] { return empty("IndirizzoResidenza"); }, "Il campo {Indirizzo Residenza} non può essere vuoto!"},
            {[&] { return empty("ComuneResidenza"); }, "Il campo {Comune Residenza} non può essere vuoto!"},
            {[&] { return empty("SiglaProvinciaResidenza"); }, "Il campo {Sigla Provincia Residenza} non può essere vuoto!"},
            {[&] { return empty("IndirizzoDomicilioSedeLegale"); }, "Il campo {Indirizzo Domicilio Sede Legale} non può essere vuoto!"},
            {[&] { return empty("ComuneSedeLegale"); }, "Il campo {Comune Sede Legale} non può essere vuoto!"},
            {[&] { return empty("SiglaProvinciaSedeLegale"); }, "Il campo {Sigla Provincia Sede Legale} non può essere vuoto!"},
            {[&] { return empty("AttivitaLavorativa"); }, "Il campo {Attivita Lavorativa} non può essere vuoto!"},
            {[&] { return notADate("DataCostituzione"); }, "Il campo {Data Costituzione} non è una data valida!"},
            {[&] { return notADate("DataIdentificazione"); }, "Il campo {Data Identificazione} non è una data valida!"},
            {[&] { return ModuloCommon::fnVerificaPartitaIVA(text("CodiceFiscale")) != 0; }, "Il campo {CodiceFiscale} non è valido!"},
        };
    } else {
        tests = {
            {[&] { return empty("CodiceFiscale"); }, "Il campo {Codice Fiscale} non può essere vuoto!"},
            {[&] { return empty("Sesso") || text("Sesso").trimmed() == QLatin1String("0"); }, "Il campo {Sesso} non può essere vuoto!"},
            {[&] { return empty("Nome"); }, "Il campo {Nome} non può essere vuoto!"},
            {[&] { return empty("Cognome"); }, "Il campo {Cognome} non può essere vuoto!"},
            {[&] { return empty("DataNascita"); }, "Il campo {Data Nascita} non può essere vuoto!"},
            {[&] { return empty("ComuneNascita"); }, "Il campo {Comune Nascita} non può essere vuoto!"},
            {[&] { return empty("SiglaProvinciaNascita"); }, "Il campo {Sigla Provincia Nascita} non può essere vuoto!"},
            {[&] { return empty("IndirizzoResidenza"); }, "Il campo {Indirizzo Residenza} non può essere vuoto!"},
            {[&] { return empty("ComuneResidenza"); }, "Il campo {Comune Residenza} non può essere vuoto!"},
            {[&] { return empty("SiglaProvinciaResidenza"); }, "Il campo {Sigla Provincia Residenza} non può essere vuoto!"},
            {[&] { return empty("DataIdentificazione"); }, "Il campo {Data Identificazione} non può essere vuoto!"},
            {[&] { return empty("AttivitaLavorativa"); }, "Il campo {Attivita Lavorativa} non può essere vuoto!"},
            {[&] { return document && empty("NumeroDocumento"); }, "Il campo {Numero Documento} non può essere vuoto!"},
            {[&] { return document && empty("AutoritàRilascio"); }, "Il campo {Autorità Rilascio} non può essere vuoto!"},
            {[&] { return document && empty("DataRilascio"); }, "Il campo {Data Rilascio} non può essere vuoto!"},
            {[&] { return notADate("DataNascita"); }, "Il campo {Data Nascita} non è una data valida!"},
            {[&] { return notADate("DataIdentificazione"); }, "Il campo {DataIdentificazione} non è una data valida!"},
            {[&] { return document && notADate("DataRilascio"); }, "Il campo {Data Rilascio} non è una data valida!"},
            {[&] { return ModuloCommon::fnVerificaCodiceFiscale(text("CodiceFiscale")) != 0; }, "Il campo {CodiceFiscale} non è valido!"},
        };
    }
    QList<AnomaliaSoggetto> findings;
    for (int i = 0; i < tests.size(); ++i)
        if (tests.at(i).fails())
            findings.append({-(i + 1), QString::fromUtf8(tests.at(i).message)});
    return findings;
}

} // namespace ModuloMain
