// Saving new natural-person clients through the client form, its validators and checks
// included, into a register of 1,000 clients and into one of 100,000. The duplicate
// tax-code check must stay on its index. Prints the cost per save and the ratio.

#include "main/clients/AnagraficaPF_f.h"
#include "main/common/TaxCode.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseCreator.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/OptionButton.h"
#include "platform/data/SqlFunctions.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/FormBase.h"
#include "tests/support/FirmFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kSaves = 300;

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

bool create(const QString &folder)
{
    DatabaseCreator creator;
    creator.setDictionaryPath(dictionaryFile());
    return creator.CreateDatabase({QStringLiteral("001"), 1, folder}, folder, QStringLiteral("Kestrova"))
           && creator.CreateDatabase({QStringLiteral("Regarch001"), 1, folder}, folder, QStringLiteral("Regarch"));
}

bool open(const QString &folder)
{
    databases().setDictionaryPath(dictionaryFile());
    return databases().OpenMain({QStringLiteral("Kestrova"), 1, QString(), QDir(folder).filePath(QStringLiteral("001.mdb"))})
           && databases().OpenRegarch({QStringLiteral("Regarch"), 1, QString(), QDir(folder).filePath(QStringLiteral("Regarch001.mdb"))});
}

// Clients written straight into the register, with tax codes the saves never use.
void fillRegister(const QString &folder, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath(QStringLiteral("001.mdb"))).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    SqlFunctions::registerAll(db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Soggetto (TipoSoggetto, Denominazione, Cognome, Nome, CodiceFiscale, Sesso, idSoggettoRegarch) "
                       "VALUES (1, 'VERDI ANNA', 'VERDI', 'ANNA', ?1, 2, 0)",
                       -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        const QByteArray code = "VRDNNA" + QByteArray::number(i).rightJustified(10, '0');
        sqlite3_bind_text(insert, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void tab(QXTextBox *box, const QString &text)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box->edit(), &in);
    box->setText(text);
    QCoreApplication::sendEvent(box->edit(), &out);
}

// Microseconds per save; negative when a save failed.
double saveClients(int offset)
{
    FormBase base;
    AnagraficaPF_f form;
    form.setBaseForm(&base);
    form.Init();
    QElapsedTimer watch;
    watch.start();
    for (int i = 0; i < kSaves; ++i) {
        const int n = offset + i;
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
        if (!form.Save())
            return -1;
    }
    return watch.nsecsElapsed() / 1000.0 / kSaves;
}

double run(int clients, int offset)
{
    QTemporaryDir folder;
    if (!create(folder.path()))
        return -1;
    fillRegister(folder.path(), clients);
    if (!open(folder.path()))
        return -1;
    const double cost = saveClients(offset);
    databases().Close();
    return cost;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // No operator: any question is declined and the save counted as failed.
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    const double small = run(1000, 0);
    const double large = run(100000, kSaves);
    if (small < 0 || large < 0) {
        std::fprintf(stderr, "a save failed\n");
        return 1;
    }
    std::printf("%d saves per run, microseconds per save\n", kSaves);
    std::printf("register of 1,000 clients:     %9.1f\n", small);
    std::printf("register of 100,000 clients:   %9.1f\n", large);
    std::printf("100,000 / 1,000:               %9.2f   (target at most 1.5)\n", large / small);
    return 0;
}
