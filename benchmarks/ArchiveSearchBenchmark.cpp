// The archive search and its registers on archives of 1,000 and 100,000 registrations:
// the first page of the filtered registrations grid (services, client, client-and-subject
// criteria) against the same statement in bare SQLite, and a year's chronological register
// written to PDF, as time per page and against reading its rows with bare SQLite and drawing
// its words with a bare PDF writer. One run; prints the figures and the ratios.

#include "benchmarks/BenchmarkSize.h"
#include "main/controls/QXTextBox.h"
#include "main/search/FiltroRicerca_f.h"
#include "main/search/Regarch_prn.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/controls/OptionButton.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlFunctions.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/FilterBase.h"
#include "platform/navigator/GridQuery.h"
#include "platform/report/ReportControl.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kPage = 50;

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

QString selectList()
{
    return QStringLiteral("SELECT Max(regarchPrestazioni.IDPrestazione) AS IDPrestazione, regarchPrestazioni.Data, "
                          "regarchPrestazioni.DataFinePrestazione, regarchPrestazioni.Descrizione, regarchPrestazioni.importo, "
                          "regarchPrestazioni.DataRettifica AS DataR, regarchPrestazioni.idStato, regarchPrestazioni.IDProgressivo AS Numero "
                          "FROM %1 GROUP BY regarchPrestazioni.Data, regarchPrestazioni.DataFinePrestazione, regarchPrestazioni.Descrizione, "
                          "regarchPrestazioni.importo, regarchPrestazioni.DataRettifica, regarchPrestazioni.IDProgressivo, "
                          "regarchPrestazioni.idStato, regarchPrestazioni.Multipla, regarchPrestazioni.idRettificato")
        .arg(databases().TableName(QStringLiteral("regarchPrestazioni")));
}

// Registrations spread over ten years, a subject for every ten of them; a tenth of the
// registrations are made for another subject.
void fill(int registrations)
{
    const int subjects = std::max(1, registrations / 10);
    DatabaseConnection &archive = databases().regarchConnection();
    archive.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO regarchSoggetti (idCodice, idStato, idRettificato, DataRettifica, Denominazione, CodiceFiscale, AttivitaLavorativa, "
        "AutoritaRilascioDocumento, Cap, Comune, ComuneNascita, DataIdentificazione, DataDocumento, DataNascita, idDocumento, "
        "idIdentificazione, idSesso, idProfessionista, idStudio, Indirizzo, NumeroDocumento, PaeseEstero, Provincia) "
        "SELECT i, 0, 0, '        ', 'CLIENTE ' || i, 'CF' || i, 'DIPENDENTE', 'COMUNE', '10100', "
        "CASE i % 4 WHEN 0 THEN 'TORINO' WHEN 1 THEN 'MILANO' WHEN 2 THEN 'ROMA' ELSE 'NAPOLI' END, 'TORINO', '20150101', "
        "'20150101', '19700101', '01', 'A', CASE WHEN i % 20 = 0 THEN ' ' ELSE CAST(1 + i % 2 AS TEXT) END, '    ', "
        "'           ', 'VIA PO 1', 'TO1', '', 'TORINO' FROM n").arg(subjects));
    archive.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica, Descrizione, Divisa, idCliente, "
        "idSoggetto, idFrazione, idProfessionista, idRettificato, idStato, idStudio, Importo, TipoRegistrazione, CodiceLegame, Multipla, AnnoProgressivo) "
        "SELECT printf('%06d', i), CAST((2015 + i % 10) * 10000 + (1 + i % 12) * 100 + 1 + i % 28 AS TEXT), '20251231', '        ', "
        "CASE i % 3 WHEN 0 THEN 'CONSULENZA FISCALE' WHEN 1 THEN 'TENUTA CONTABILITA' ELSE 'REVISIONE' END, 'EUR', "
        "CAST(1 + i % %2 AS TEXT), CASE WHEN i % 10 = 0 THEN CAST(1 + (i / 10) % %2 AS TEXT) ELSE ' ' END, 0, '    ', 0, 0, "
        "'           ', 100 + i % 5000, 0, CASE WHEN i % 10 = 0 THEN '1' ELSE '' END, i, 2015 + i % 10 FROM n")
                        .arg(registrations)
                        .arg(subjects));
}

// The fastest of five runs, in milliseconds.
double best(const std::function<void()> &work)
{
    double fastest = 1e100;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

double firstPageProgram(const QString &sql)
{
    return best([&] {
        auto rows = databases().regarchConnection().OpenRecordset(sql);
        for (int i = 0; i < kPage && !rows->eof(); ++i) {
            (void)rows->field(0).value();
            rows->MoveNext();
        }
    });
}

double firstPageBare(const QString &mainFile, const QString &archiveFile, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(mainFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    SqlFunctions::registerAll(db);
    sqlite3_exec(db, ("ATTACH DATABASE '" + QFile::encodeName(archiveFile) + "' AS regarch").constData(), nullptr, nullptr, nullptr);
    const QByteArray text = sql.toUtf8();
    const double ms = best([&] {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        for (int i = 0; i < kPage && sqlite3_step(statement) == SQLITE_ROW; ++i)
            (void)sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    });
    sqlite3_close(db);
    return ms;
}

// What the bare side does for the register: the register's rows read with bare SQLite and its
// words drawn again by a bare PDF writer, in milliseconds.
struct Bare
{
    double rowsMs = 0;
    double drawMs = 0;
};

// Every column of every row of a statement, read as its type is stored: the fastest of five
// runs, so that the report's warm connection is matched.
double readRows(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    SqlFunctions::registerAll(db);
    const QByteArray text = sql.toUtf8();
    const double ms = best([&] {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER: (void)sqlite3_column_int64(statement, column); break;
                case SQLITE_FLOAT: (void)sqlite3_column_double(statement, column); break;
                case SQLITE_NULL: break;
                default: (void)sqlite3_column_text(statement, column); (void)sqlite3_column_bytes(statement, column);
                }
            }
        }
        sqlite3_finalize(statement);
    });
    sqlite3_close(db);
    return ms;
}

// The words of a PDF's pages drawn again at their places by a bare PDF writer, on the same
// paper, in the register's family at each word's weight, slant and size; the words one text of
// the register drew (one after another on a line, a blank or two apart, in one font) are drawn
// as one text. The reading of the words is not counted.
double drawWords(const QString &pdf, const QString &copy, const QPageLayout &paper)
{
    struct Run
    {
        QPointF at;
        double end = 0;
        QString font;
        double size = 0;
        QString text;
        QFont drawn;
    };
    // One font for each that the file uses, made before the drawing as a program makes its fonts once.
    QHash<QString, QFont> fonts;
    std::vector<std::vector<Run>> pages;
    for (int page = 0;; ++page) {
        const std::vector<PdfText::Word> words = PdfText::words(pdf, page);
        if (words.empty())
            break;
        std::vector<Run> runs;
        for (const PdfText::Word &word : words) {
            Run *last = runs.empty() ? nullptr : &runs.back();
            if (last && std::abs(last->at.y() - word.y) < 0.5 && last->font == word.font && last->size == word.size
                && word.x - last->end < 0.7 * word.size) {
                last->text += QLatin1Char(' ') + word.text;
                last->end = word.x + word.width;
            } else {
                runs.push_back({QPointF(word.x, word.y), word.x + word.width, word.font, word.size, word.text, QFont()});
            }
        }
        for (Run &run : runs) {
            const QString key = run.font + QLatin1Char('/') + QString::number(run.size);
            if (!fonts.contains(key)) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setBold(run.font.contains(QLatin1String("Bold")));
                font.setItalic(run.font.contains(QLatin1String("Oblique")) || run.font.contains(QLatin1String("Italic")));
                font.setPointSizeF(run.size);
                // As the register sets its fonts: no hinting, no ligatures.
                font.setHintingPreference(QFont::PreferNoHinting);
                font.setStyleStrategy(QFont::PreferNoShaping);
                fonts.insert(key, font);
            }
            run.drawn = fonts.value(key);
        }
        pages.push_back(std::move(runs));
    }
    QElapsedTimer timer;
    timer.start();
    {
        QPdfWriter writer(copy);
        writer.setPageLayout(paper);
        writer.setResolution(72);
        QPainter painter(&writer);
        for (size_t page = 0; page < pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            for (const Run &run : pages[page]) {
                painter.setFont(run.drawn);
                painter.drawText(QRectF(run.at, QSizeF(1000, 20)), Qt::AlignLeft | Qt::AlignTop, run.text);
            }
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

struct Figures
{
    double program[3], grid[3];
    int rows[3];
    double pdfMs = 0;
    double layoutMs = 0;
    Bare bare;
    int pages = 0;
};

Figures measure(int registrations, const QString &layouts)
{
    Figures figures{};
    DatabaseFolder folder;
    folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(layouts);
    CommonApplication::instance().environment().ReadFolders();
    FirmDatabase firm;
    fill(registrations);
    const QString archiveFile = QFileInfo(firm.mainFile()).dir().filePath(QStringLiteral("Regarch001.mdb"));

    const std::function<void(FiltroRicerca_f &)> criteria[] = {
        [](FiltroRicerca_f &f) {
            f.QXPrestazione->setText(QStringLiteral("consulenza"));
            f.QXDaDataRegistrazione->setText(QStringLiteral("01/01/2020"));
            f.QXADataRegistrazione->setText(QStringLiteral("31/12/2020"));
        },
        [](FiltroRicerca_f &f) { f.clienti.comune->setText(QStringLiteral("torino")); },
        [](FiltroRicerca_f &f) {
            f.clienti.donne->setValue(true);
            f.soggetti.comune->setText(QStringLiteral("milano"));
        },
    };
    for (int i = 0; i < 3; ++i) {
        FiltroRicerca_f form;
        FilterBase base(nullptr, nullptr);
        form.setBaseFilter(&base);
        criteria[i](form);
        form.Applyfilter();
        const QString sql = GridQuery::build(selectList(), base.filterText(), QStringLiteral("Numero ASC, Data ASC"));
        figures.program[i] = firstPageProgram(sql);
        figures.grid[i] = firstPageBare(firm.mainFile(), archiveFile, sql);
        figures.rows[i] = BoundStatement::open(databases().regarchConnection(), QStringLiteral("SELECT count(*) FROM (") + sql + QLatin1Char(')'), {})
                              ->field(0).value().toInt();
    }

    Regarch_prn register_;
    register_.parameters()->item(QStringLiteral("StampaCronologiche")).setValue(true);
    register_.Form_Load();
    register_.txtanno[0]->setText(QStringLiteral("2020"));
    register_.txtanno[1]->setText(QStringLiteral("2020"));
    QObject::connect(register_.vsr, &ReportControl::PageRendered, [&figures](int pages) { figures.pages = pages; });
    if (!register_.OpenReport()) {
        std::fprintf(stderr, "the register did not open\n");
        return figures;
    }
    // The layout first, then the drawing: together the first export, as ExportPdf alone would do them.
    QElapsedTimer timer;
    timer.start();
    register_.vsr->PageCount();
    figures.layoutMs = timer.nsecsElapsed() / 1e6;
    register_.vsr->ExportPdf(folder.file(QStringLiteral("registro.pdf")));
    figures.pdfMs = timer.nsecsElapsed() / 1e6;
    const QString rows = QStringLiteral("SELECT * FROM (\n%1\n) WHERE (%2)")
                             .arg(register_.vsr->dataSource().recordSource(), register_.vsr->dataSource().filter());
    figures.bare.rowsMs = readRows(archiveFile, rows);
    figures.bare.drawMs = drawWords(folder.file(QStringLiteral("registro.pdf")), folder.file(QStringLiteral("nudo.pdf")),
                                    register_.vsr->pageLayout());
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ErrorReporter::setPresenter([](const QList<ErrorEntry> &entries, ErrorReporter::Presentation, const QString &) {
        for (const ErrorEntry &entry : entries)
            std::fprintf(stderr, "%s\n", qPrintable(entry.description));
        return 2;
    });
    const QString layouts = programFolder() + QStringLiteral("/layouts/");
    const int smallSize = benchSize(1000, 100), largeSize = benchSize(100000, 1000);
    const Figures small = measure(smallSize, layouts);
    const Figures large = measure(largeSize, layouts);
    const char *names[] = {"services", "client", "client and subject"};
    std::printf("first page (%d rows) of the filtered registrations grid, milliseconds, best of 5\n", kPage);
    for (const auto &[size, f] : {std::pair{smallSize, small}, std::pair{largeSize, large}})
        for (int i = 0; i < 3; ++i)
            std::printf("%7d  %-19s program %9.2f  bare %9.2f  ratio %5.2f (target at most 2)  rows %d\n", size, names[i],
                        f.program[i], f.grid[i], f.program[i] / f.grid[i], f.rows[i]);
    const double smallPage = small.pdfMs / std::max(1, small.pages);
    const double largePage = large.pdfMs / std::max(1, large.pages);
    std::printf("chronological register of 2020 to PDF: %d: %d pages %.1f ms (%.2f ms a page); %d: %d pages %.1f ms "
                "(%.2f ms a page); ratio %.2f (target at most 1.5)\n",
                smallSize, small.pages, small.pdfMs, smallPage, largeSize, large.pages, large.pdfMs, largePage, largePage / smallPage);
    for (const auto &[size, f] : {std::pair{smallSize, small}, std::pair{largeSize, large}}) {
        const double bare = f.bare.rowsMs + f.bare.drawMs;
        std::printf("%7d  the register's first export %.1f ms (laid out %.1f, drawn %.1f), its rows read by bare SQLite and "
                    "its words drawn by a bare PDF writer %.1f ms (%.1f + %.1f): ratio %.2f (target at most 1.5)\n",
                    size, f.pdfMs, f.layoutMs, f.pdfMs - f.layoutMs, bare, f.bare.rowsMs, f.bare.drawMs, f.pdfMs / bare);
    }
    return 0;
}
