// Saving new companies through the legal-person form, its validators, checks and owners
// included, into a register of 1,000 clients and into one of 100,000 (half persons, half
// companies). The same-company check on VAT number, name or tax code must stay on its
// indexes. Prints the cost per save and the ratio.

#include "benchmarks/BenchmarkSize.h"
#include "benchmarks/ClientBenchmark.h"
#include "main/clients/AnagraficaPG_f.h"
#include "main/common/TaxCode.h"

namespace {

using namespace ClientBenchmark;

const int kSaves = benchSize(300, 10);

// A VAT number of ten digits of n and its right check digit.
QString vatNumber(qint64 n)
{
    const QString digits = QString::number(n).rightJustified(10, QLatin1Char('0'));
    for (int check = 0; check <= 9; ++check)
        if (ModuloCommon::fnVerificaPartitaIVA(digits + QString::number(check)) == 0)
            return digits + QString::number(check);
    return digits + QLatin1Char('0');
}

// Persons and companies with codes and names the saves never use, and the representative.
void fillClients(const QString &folder, int count)
{
    fillRegister(folder,
                 "INSERT INTO Soggetto (TipoSoggetto, Denominazione, CodiceFiscale, PartitaIva, idSoggettoRegarch) "
                 "SELECT 1, 'VERDI ANNA ' || ?1, 'VRDNNA' || printf('%010d', ?1), '', 0 WHERE ?1 % 2 = 0 "
                 "UNION ALL SELECT 2, 'Beta ' || ?1, '9' || printf('%010d', ?1), '9' || printf('%010d', ?1), 0 WHERE ?1 % 2 = 1",
                 count);
    fillRegister(folder,
                 "INSERT INTO Soggetto (TipoSoggetto, Denominazione, CodiceFiscale, PartitaIva, idSoggettoRegarch) "
                 "VALUES (1, 'ROSSI MARIO', 'RSSMRA80A01H501U', '', 0)",
                 1);
}

bool saveCompany(AnagraficaPG_f &form, int n)
{
    const QString vat = vatNumber(n + 1);
    tab(form.QXPartitaIVA, vat);
    tab(form.QXCodiceFiscale, vat);
    tab(form.qxDenominazione, QStringLiteral("Alfa %1").arg(n));
    tab(form.QXNaturaGiuridica, QStringLiteral("SRL"));
    tab(form.QXSettoreInteresse, QStringLiteral("Commercio"));
    tab(form.QXDataCostituzione, QStringLiteral("01/03/2010"));
    tab(form.QXDataIdentificazione, QStringLiteral("10/01/2024"));
    tab(form.QXInformazioniAcquisiteDa, QStringLiteral("Identificazione diretta"));
    tab(form.QXIndirizzoRes, QStringLiteral("Via Po 3"));
    tab(form.QXCAPRes, QStringLiteral("10121"));
    tab(form.QXIndirizzoLegale, QStringLiteral("Via Roma 1"));
    tab(form.QXCAPSedeLegale, QStringLiteral("10121"));
    tab(form.QXRappresentanteLegale, QStringLiteral("ROSSI MARIO"));
    return form.Save();
}

} // namespace

int main(int argc, char **argv)
{
    return compareRegisters<AnagraficaPG_f>(argc, argv, kSaves, fillClients, saveCompany);
}
