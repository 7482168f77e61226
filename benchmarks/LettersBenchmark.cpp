// The staff appointment letters in preview for 20 and for 500 staff members, with a
// stand-in converter that copies a one-page PDF: the cost per letter, merge included,
// of the larger against the smaller.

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
    DatabaseFolder folder;
    FirmDatabase firm;
    TestDesktop desktop;
    desktop.associate(QStringLiteral("viewer"));
    TempFolder common;
    // One page, copied for every letter in place of the office suite's conversion.
    const QString page = common.file(QStringLiteral("pagina.pdf"));
    {
        QPdfWriter writer(page);
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 200), QStringLiteral("Lettera"));
    }
    writeFile(common.file(QStringLiteral("qxprintertopdf")),
              "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in /output:*) cp \"" + page.toUtf8() + "\" \"${a#/output:}\";; esac; done\n", true);
    folder.set(QStringLiteral("PathOrvaldaCommon"), common.path());
    folder.set(QStringLiteral("IDStudio"), 1);
    BoundStatement::execute(principale(), QStringLiteral("INSERT INTO regarch.regarchStudio (idCodice, Cognome, Nome) VALUES ('1', 'Rossi', 'Mario')"), {});
    BoundStatement::execute(principale(),
                            QStringLiteral("INSERT INTO incaricato (Cognome, Nome, CodiceFiscale, Sede, Ruolo) WITH RECURSIVE n(i) AS "
                                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 'Incaricato ' || printf('%04d', i), "
                                           "'Nome', 'CF', 'Milano', 'Segreteria' FROM n"),
                            {staff});
    StampaRTF_C generator;
    generator.Parameters()->Add(QStringLiteral("DaDenominazione")).setValue(QStringLiteral("Incaricato"));
    generator.Parameters()->Add(QStringLiteral("ADenominazione")).setValue(QString(28, QLatin1Char('z')));
    QElapsedTimer timer;
    timer.start();
    generator.Stampa(QStringLiteral("INCARICO_RESPONSABILE"), true, false);
    const double us = timer.nsecsElapsed() / 1e3 / staff;
    const QString preview = QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0);
    pages = int(PdfText::pages(preview).size());
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        std::fprintf(stderr, "%s\n", qPrintable(entry.description));
    return us;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto desk = ScriptedInteraction::install();
    int smallPages = 0, largePages = 0;
    const int smallSize = benchSize(20, 2), largeSize = benchSize(500, 20);
    const double small = letters(smallSize, smallPages);
    const double large = letters(largeSize, largePages);
    std::printf("appointment letters for %d staff in preview: %.0f us per letter (%d pages)\n", smallSize, small, smallPages);
    std::printf("appointment letters for %d staff in preview: %.0f us per letter (%d pages)\n", largeSize, large, largePages);
    std::printf("%d / %d, time per letter: %.2f (target at most 1.50)\n", largeSize, smallSize, large / small);
    return 0;
}
