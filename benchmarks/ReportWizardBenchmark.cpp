// The report wizard over a small and a large firm: reading the primary subject's step of a
// stored report whose every coded field is filled (each code is looked up as it is shown),
// over 1 and over 10,000 municipalities by CAB with 1 and 500 codes of every list; and the
// first page of the client and of the service import lists, over 1,000 and over 100,000
// clients and archive rows. Prints each time and the ratio of the large firm to the small.

#include "benchmarks/BenchmarkSize.h"
#include "benchmarks/BareFirm.h"
#include "main/controls/QXTextBox.h"
#include "main/reports/WizSegnalazioneUIF_F.h"
#include "platform/common/ZoomWindow.h"
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kPage = 20;                // rows of the list's first page
constexpr qint64 kCodedReport = 1;       // the report read by the first benchmark
constexpr qint64 kImportedReport = 2;    // the report whose primary subject was imported
constexpr int kImportedClient = 7;       // the client it was imported from

struct Size
{
    int cab, codes, clients, services;
};
const Size kSmall = smallestRun() ? Size{1, 1, 100, 100} : Size{1, 1, 1000, 1000};
const Size kLarge = smallestRun() ? Size{100, 20, 1000, 1000} : Size{10000, 500, 100000, 100000};
const int kIterations = benchSize(30, 1);

// The look-up tables, the clients, the archive and the two reports.
void fill(const QString &folder, const Size &size)
{
    sqlite3 *db = openBare(folder);
    auto run = [db](const QString &sql) { exec(db, sql.toUtf8().constData()); };
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    run(QStringLiteral("DELETE FROM lckSosZoom"));
    run(QStringLiteral("DELETE FROM lcksosCAB"));
    // Every list has the code "01"; the legal natures have "PF" as well.
    run(numbers.arg(size.codes) + QStringLiteral(", t(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM t WHERE k < 33) "
                                                 "INSERT INTO lckSosZoom (Tipo, Codice, Descrizione) "
                                                 "SELECT k, printf('%02d', i), 'Voce ' || i || ' elenco ' || k FROM n, t"));
    run(QStringLiteral("INSERT INTO lckSosZoom (Tipo, Codice, Descrizione) VALUES (7, 'PF', 'Persona fisica')"));
    // The report's municipality is in the middle of the list.
    run(numbers.arg(size.cab) + QStringLiteral("INSERT INTO lcksosCAB (CAP, CAB, Comune, id_comune) "
                                               "SELECT printf('%05d', i + 10000), printf('%05d', i + 10000), 'Comune ' || i, i FROM n"));
    const QString cab = QStringLiteral("%1").arg(10000 + (size.cab + 1) / 2, 5, 10, QLatin1Char('0'));
    run(QStringLiteral("INSERT INTO lckAteco2007 (CodiceOmnigest, Codice, Descrizione) VALUES ('620100', '62.01.00', 'Software')"));
    run(QStringLiteral("INSERT OR REPLACE INTO lckProvince (SiglaProvincia, NomeProvincia) VALUES ('ZQ', 'Provincia di prova')"));
    run(QStringLiteral("INSERT INTO lckPaesiEsteri (IDPaeseEstero, Codice, Descrizione) VALUES (990001, '087', 'Paese di prova')"));

    run(numbers.arg(size.clients) + QStringLiteral(
            "INSERT INTO Soggetto (TipoSoggetto, StatoSoggetto, Denominazione, CodiceFiscale, Cognome, Nome, Sesso, DataNascita, "
            "IndirizzoResidenza, CAPResidenza, ComuneResidenza) "
            "SELECT 1, i % 5, 'ROSSI MARIO ' || i, printf('RSSMRA80A01L%04d', i), 'ROSSI', 'MARIO ' || i, 1, '19800101', "
            "'VIA PO ' || i, '10121', 'TORINO' FROM n"));
    // Every client has one registration; the imported client has twenty more.
    run(numbers.arg(size.services) + QStringLiteral(
            "INSERT INTO regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, Descrizione, Divisa, "
            "idCliente, idSoggetto, idFrazione, idRettificato, idStato, Importo, TipoRegistrazione, CodiceLegame, Multipla) "
            "SELECT printf('%06d', i), '2026' || printf('%02d%02d', 1 + i % 12, 1 + i % 28), '20261231', '        ', "
            "'CONSULENZA', 'EUR', CAST(100 + i AS TEXT), ' ', 0, 0, i % 2, 20000, 0, '', i FROM n"));
    run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
                       "INSERT INTO regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, Descrizione, Divisa, "
                       "idCliente, idSoggetto, idFrazione, idRettificato, idStato, Importo, TipoRegistrazione, CodiceLegame, Multipla) "
                       "SELECT printf('9%05d', i), '20260301', '20261231', '        ', 'REVISIONE', 'EUR', '%1', ' ', 0, 0, 0, "
                       "15000, 0, '', 900000 + i FROM n").arg(kImportedClient));

    run(QStringLiteral("INSERT INTO sosSEGNALAZIONE (ID, IDSOS_PROG, IDSOS_ANNO) VALUES (%1, '1', '2026'), (%2, '2', '2026')")
            .arg(kCodedReport)
            .arg(kImportedReport));
    run(QStringLiteral(
            "INSERT INTO sosSOGGETTO (id_sosSegnalazione, PROG_SOGGETTO, soggettoprimario, NATURA_GIURIDICA, PROV_ISCR_REA, LISTA_TERR, "
            "POS_COMMERCIALE, SITUAZ_CREDITIZIA, PROC_PREGIUDIZ, SITUAZ_GIURIDICA, RISCHIO_RICICL, SGRP_ATTIVITA_EC, CODICE_ATECO, "
            "PF_COGNOME, PF_NOME, PF_COMUNENASCITA, PF_STATONASCITA, PF_SESSO, PF_IND_CAP, PF_IND_COMUNE, PF_IND_STATO, PF_COND_LAV, "
            "PF_IDENT_FORMALE, PF_POLITIC_ESPOSTA, PF_DOC_TIPO, NPF_SPECIEGIUR, NPF_SEDELEG_IND_CAP, NPF_SEDELEG_IND_COMUNE, "
            "NPF_SEDELEG_IND_STATO, NPF_SEDEAMM_IND_CAP, NPF_SEDEAMM_IND_COMUNE, NPF_SEDEAMM_IND_STATO, NPF_SEDELEG_CASAMADRE) "
            "VALUES (%1, 1, 1, 'PF', 'ZQ', '01', '01', '01', '01', '01', '01', '01', '620100', 'ROSSI', 'MARIO', '%2', '087', '01', '%2', "
            "'%2', '087', '01', '01', '01', '01', '01', '%2', '%2', '087', '%2', '%2', '087', '087')")
            .arg(kCodedReport)
            .arg(cab));
    run(QStringLiteral("INSERT INTO sosSOGGETTO (id_sosSegnalazione, PROG_SOGGETTO, soggettoprimario, NATURA_GIURIDICA, PF_COGNOME, "
                       "originesoggetto) VALUES (%1, 1, 1, 'PF', 'ROSSI', %2)")
            .arg(kImportedReport)
            .arg(kImportedClient));
    sqlite3_close(db);
}

// The firm of each size, made once and opened while its benchmarks run.
std::map<bool, std::unique_ptr<QTemporaryDir>> g_firms;
int g_open = -1;

bool useFirm(bool large)
{
    if (g_open == int(large))
        return true;
    databases().Close();
    g_open = -1;
    std::unique_ptr<QTemporaryDir> &folder = g_firms[large];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        std::fprintf(stderr, "making the %s firm\n", large ? "large" : "small");
        // Made as the firm's creation makes it: tables, then the views.
        DatabaseCreator creator;
        creator.setDictionaryPath(dictionaryFile());
        int tables = 0, columns = 0, views = 0;
        if (!createFirm(folder->path())
            || !creator.AlignDatabase({QStringLiteral("001"), 1, QString(), QDir(folder->path()).filePath(QStringLiteral("001.mdb"))},
                                      QStringLiteral("Kestrova"), tables, columns, views))
            return false;
        fill(folder->path(), large ? kLarge : kSmall);
    }
    if (!openFirm(folder->path()) || !databases().OpenTemp())
        return false;
    g_open = int(large);
    return true;
}

// The window as the navigator opens it on a report (0: a new one), not yet activated.
struct Wizard
{
    explicit Wizard(qint64 report)
    {
        if (report) {
            auto parameters = std::make_shared<ParameterCollection>();
            parameters->Add(QStringLiteral("id_sos")).setValue(KvValue(report));
            base.setParameters(parameters);
        }
        form.setBaseForm(&base);
        form.Init();
        if (report)
            form.Read();
    }
    FormBase base;
    WizSegnalazioneUIF_F form;
};

// Opens the import list of that index on a window and times it up to its first page read.
void timeImportList(benchmark::State &state, bool large, qint64 report, int importa)
{
    if (!useFirm(large)) {
        state.SkipWithError("the firm could not be made");
        return;
    }
    Wizard wizard(report);
    wizard.form.LoadToolbar();
    QElapsedTimer watch;
    int listed = 0;
    ZoomWindow::setRunner([&](ZoomWindow &zoom) {
        const QAbstractItemModel *model = zoom.list()->model();
        listed = std::min(kPage, model->rowCount());
        for (int row = 0; row < listed; ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                benchmark::DoNotOptimize(model->index(row, column).data());
        state.SetIterationTime(watch.nsecsElapsed() / 1e9);
        zoom.reject();
    });
    for (auto _ : state) {
        watch.start();
        wizard.form.Importa_B_Click(importa);
    }
    ZoomWindow::setRunner({});
    if (listed < kPage)
        state.SkipWithError("the list showed fewer rows than a page");
}

void BM_ReadCodedStep(benchmark::State &state)
{
    if (!useFirm(state.range(0) > 1)) {
        state.SkipWithError("the firm could not be made");
        return;
    }
    // What the municipality's and the legal nature's descriptions showed.
    QString shown;
    for (auto _ : state) {
        state.PauseTiming();
        auto wizard = std::make_unique<Wizard>(kCodedReport);
        state.ResumeTiming();
        wizard->form.LoadToolbar();
        state.PauseTiming();
        shown = wizard->form.findChild<QLabel *>(QStringLiteral("dZoom_L24"))->text() + QStringLiteral(", ")
                + wizard->form.findChild<QLabel *>(QStringLiteral("dZoom_L33"))->text();
        wizard.reset();
        state.ResumeTiming();
    }
    if (shown != QStringLiteral("Comune %1, Persona fisica").arg(((state.range(0) > 1 ? kLarge : kSmall).cab + 1) / 2))
        state.SkipWithError(qPrintable(QStringLiteral("the stored codes were not looked up: ") + shown));
}

void BM_ClientImportList(benchmark::State &state)
{
    timeImportList(state, state.range(0) > 1000, 0, 1);
}

void BM_ServiceImportList(benchmark::State &state)
{
    timeImportList(state, state.range(0) > 1000, kImportedReport, 3);
}

// The arguments tell the small firm from the large one, whose sizes are kSmall and kLarge.
BENCHMARK(BM_ReadCodedStep)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_ClientImportList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kIterations);
BENCHMARK(BM_ServiceImportList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kIterations);

// Keeps the mean real time of each run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    DatabaseFolder installation;
    auto desk = ScriptedInteraction::install();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string iterations = "/iterations:" + std::to_string(kIterations);
    const struct
    {
        const char *title;
        std::string small, large;
    } ratios[] = {
        {"reading the coded step, large / small firm", "BM_ReadCodedStep/1" + iterations, "BM_ReadCodedStep/10000" + iterations},
        {"client import list, large / small firm", "BM_ClientImportList/1000" + iterations + "/manual_time",
         "BM_ClientImportList/100000" + iterations + "/manual_time"},
        {"service import list, large / small firm", "BM_ServiceImportList/1000" + iterations + "/manual_time",
         "BM_ServiceImportList/100000" + iterations + "/manual_time"},
    };
    for (const auto &ratio : ratios) {
        const double small = reporter.times[ratio.small], large = reporter.times[ratio.large];
        if (small > 0 && large > 0)
            std::printf("%s: %.2f (target at most 1.5)\n", ratio.title, large / small);
        else
            std::printf("%s: not measured\n", ratio.title);
    }
    for (const auto &shown : desk->shown())
        std::printf("shown: %s %s\n", qPrintable(shown.text), shown.entries.isEmpty() ? "" : qPrintable(shown.entries.last().description));
    databases().Close();
    benchmark::Shutdown();
    return 0;
}
