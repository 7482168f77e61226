// Saving new natural-person clients through the client form, its validators and checks
// included, into a register of 1,000 clients and into one of 100,000. The duplicate
// tax-code check must stay on its index. Prints the cost per save and the ratio.

#include "benchmarks/BenchmarkSize.h"
#include "benchmarks/ClientBenchmark.h"
#include "main/clients/AnagraficaPF_f.h"
#include "main/common/TaxCode.h"
#include "platform/controls/OptionButton.h"

namespace {

using namespace ClientBenchmark;

const int kSaves = benchSize(300, 10);

// Clients written straight into the register, with tax codes the saves never use.
void fillPersons(const QString &folder, int count)
{
    fillRegister(folder,
                 "INSERT INTO Soggetto (TipoSoggetto, Denominazione, Cognome, Nome, CodiceFiscale, Sesso, idSoggettoRegarch) "
                 "VALUES (1, 'VERDI ANNA', 'VERDI', 'ANNA', 'VRDNNA' || printf('%010d', ?1), 2, 0)",
                 count);
}

bool saveClient(AnagraficaPF_f &form, int n)
{
    const QString birth = QStringLiteral("%1%2%3").arg(1940 + n / 336).arg(1 + n / 28 % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
    const QString shown = birth.mid(6, 2) + QLatin1Char('/') + birth.mid(4, 2) + QLatin1Char('/') + birth.left(4);
    form.optSessoM->setValue(true);
    tab(form.QXCodiceFiscale, ModuloMain::fnCalcolaCodiceFiscale("Rossi", "Mario", birth, "M", "H501"));
    tab(form.QXNome, QStringLiteral("Mario"));
    tab(form.QXCognome, QStringLiteral("Rossi"));
    tab(form.QXDataNascita, shown);
    tab(form.QXComuneNascita, QStringLiteral("Roma"));
    tab(form.QXSiglaProvinciaNascita, QStringLiteral("RM"));
    tab(form.QXIndirizzoResidenza, QStringLiteral("Via Po 3"));
    tab(form.QXCAPResidenza, QStringLiteral("10121"));
    tab(form.QXAttivitàSvolta, QStringLiteral("Dipendente"));
    tab(form.QXDataIdentificazione, QStringLiteral("10/01/2024"));
    tab(form.QXNumeroDocumento, QStringLiteral("AB123"));
    tab(form.QXRilasciatoDa, QStringLiteral("Comune di Torino"));
    tab(form.QXDataRilascio, QStringLiteral("05/05/2020"));
    return form.Save();
}

} // namespace

int main(int argc, char **argv)
{
    return compareRegisters<AnagraficaPF_f>(argc, argv, kSaves, fillPersons, saveClient);
}
