// The staff appointment letters in preview for 20 and for 500 staff members, with a
// stand-in converter that copies a one-page PDF: the cost per letter, merge included,
// of the larger against the smaller. Then the letters of 100, 1,000 and 10,000 namesakes
// without a tax code written to a folder, each taking the next number of their name: the
// cost per letter of the largest against the smallest.

#include "benchmarks/BenchmarkSize.h"
#include "main/documents/StampaRTF_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestDesktop.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace {

DatabaseConnection &principale()
{
    return CommonApplication::instance().databaseManager().mainConnection();
}

// Microseconds per letter for the given staff, with the number of pages of the preview.
double letters(int staff, int &pages)
{
    // The folder, the firm's database, the desktop and the temporary folder belong to this call,
    // so the larger measurement starts from fresh data and does not find the staff of the smaller
    // one.
    DatabaseFolder folder;
    FirmDatabase firm;
    TestDesktop desktop;
    desktop.associate(QStringLiteral("viewer"));
    TempFolder common;
    // One page, copied for every letter in place of the office suite's conversion.
    const QString page = common.file(QStringLiteral("pagina.pdf"));
    {
        // The inner block ends the painter first and then the writer, in reverse order of their
        // declaration. Ending the painter is what completes the PDF, so it must happen before the
        // script below copies the file.
        QPdfWriter writer(page);
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 200), QStringLiteral("Lettera"));
    }
    // The script goes through its arguments and acts only on one that starts with /output:,
    // copying the page to the path after that prefix. For /output:/tmp/a.pdf the shell expansion
    // leaves /tmp/a.pdf; other arguments are passed over.
    writeFile(common.file(QStringLiteral("qxprintertopdf")),
              "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in /output:*) cp \"" + page.toUtf8() + "\" \"${a#/output:}\";; esac; done\n", true);
    folder.set(QStringLiteral("PathOrvaldaCommon"), common.path());
    // The same number as the idCodice of the row inserted next.
    folder.set(QStringLiteral("IDStudio"), 1);
    BoundStatement::execute(principale(), QStringLiteral("INSERT INTO regarch.regarchStudio (idCodice, Cognome, Nome) VALUES ('1', 'Rossi', 'Mario')"), {});
    // The recursive query counts from 1 up to the bound value, so 20 gives the rows "Incaricato
    // 0001" to "Incaricato 0020". Four padded digits keep the order of the text equal to that of
    // the numbers up to 9999.
    BoundStatement::execute(principale(),
                            QStringLiteral("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo) WITH RECURSIVE n(i) AS "
                                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 'Incaricato ' || printf('%04d', i), "
                                           "'Nome', 'CF', 'Milano', 'Segreteria' FROM n"),
                            {staff});
    StampaRTF_C generator;
    // As text, "Incaricato" sorts before "Incaricato 0001" and the run of z after every surname
    // inserted, so the two bounds take in the whole staff.
    generator.Parameters()->Add(QStringLiteral("DaDenominazione")).setValue(QStringLiteral("Incaricato"));
    generator.Parameters()->Add(QStringLiteral("ADenominazione")).setValue(QString(28, QLatin1Char('z')));
    // The clock starts once the data and the parameters are ready, so filling the tables is not
    // counted.
    QElapsedTimer timer;
    timer.start();
    generator.Stampa(QStringLiteral("INCARICO_RESPONSABILE"), true, false);
    // Nanoseconds to microseconds, shared out over the staff: 2 seconds for 500 letters are 4,000
    // us each.
    const double us = timer.nsecsElapsed() / 1e3 / staff;
    // The text before the first bar in the recorded calls is the path of the preview. It is opened
    // and its pages counted after the time is taken, so that work stays out of the figure.
    const QString preview = QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0);
    pages = int(PdfText::pages(preview).size());
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        std::fprintf(stderr, "%s\n", qPrintable(entry.description));
    return us;
}

// Microseconds per letter of namesakes written to a folder.
double namesakes(const std::shared_ptr<ScriptedInteraction> &desk, int staff)
{
    DatabaseFolder folder;
    FirmDatabase firm;
    TempFolder output;
    folder.set(QStringLiteral("IDStudio"), 1);
    BoundStatement::execute(principale(), QStringLiteral("INSERT INTO regarch.regarchStudio (idCodice, Cognome, Nome) VALUES ('1', 'Rossi', 'Mario')"), {});
    // Here the counter only sets how many rows are made. Name, surname and empty tax code are the
    // same in each, so nothing but the number added to the name can keep the letters' files apart.
    BoundStatement::execute(principale(),
                            QStringLiteral("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo) WITH RECURSIVE n(i) AS "
                                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 'Conti', 'Marco', '', 'Milano', "
                                           "'Segreteria' FROM n"),
                            {staff});
    StampaRTF_C generator;
    // Both bounds are the surname shared by the whole staff.
    generator.Parameters()->Add(QStringLiteral("DaDenominazione")).setValue(QStringLiteral("Conti"));
    generator.Parameters()->Add(QStringLiteral("ADenominazione")).setValue(QStringLiteral("Conti"));
    // The answer has to be waiting before Stampa() runs, since it gives the folder where the
    // letters are counted below.
    desk->answer(output.path());
    QElapsedTimer timer;
    timer.start();
    generator.Stampa(QStringLiteral("INCARICO_RESPONSABILE"), false, false);
    const double us = timer.nsecsElapsed() / 1e3 / staff;
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        std::fprintf(stderr, "%s\n", qPrintable(entry.description));
    // Two letters written under one name would leave one file: 99 files for 100 namesakes give -1
    // instead of a time. A folder that was not created lists no files and gives -1 too.
    const qsizetype written = QDir(output.file(QStringLiteral("Lettere di incarico dei responsabili"))).entryList(QDir::Files).size();
    return written == staff ? us : -1;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the variable must be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto desk = ScriptedInteraction::install();
    int smallPages = 0, largePages = 0;
    const int smallSize = benchSize(20, 2), largeSize = benchSize(500, 20);
    const double small = letters(smallSize, smallPages);
    const double large = letters(largeSize, largePages);
    // With one page per letter, the page count beside the time shows whether every letter reached
    // the preview.
    std::printf("appointment letters for %d staff in preview: %.0f us per letter (%d pages)\n", smallSize, small, smallPages);
    std::printf("appointment letters for %d staff in preview: %.0f us per letter (%d pages)\n", largeSize, large, largePages);
    std::printf("%d / %d, time per letter: %.2f (target at most 1.50)\n", largeSize, smallSize, large / small);
    const int sizes[] = {benchSize(100, 5), benchSize(1000, 10), benchSize(10000, 20)};
    double perLetter[3];
    for (int i = 0; i < 3; ++i) {
        perLetter[i] = namesakes(desk, sizes[i]);
        // A negative time would make the ratio below meaningless, so the run ends here with a
        // failure.
        if (perLetter[i] < 0) {
            std::fprintf(stderr, "the letters of %d namesakes were not all written\n", sizes[i]);
            return 1;
        }
        std::printf("letters of %d namesakes to a folder: %.0f us per letter\n", sizes[i], perLetter[i]);
    }
    // The middle size is printed above but takes no part in the ratio. Going over the target
    // changes only the printed figure, not the exit code.
    std::printf("%d / %d namesakes, time per letter: %.2f (target at most 1.50)\n", sizes[2], sizes[0], perLetter[2] / perLetter[0]);
    return 0;
}
