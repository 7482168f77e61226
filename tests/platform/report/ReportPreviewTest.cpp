#include "platform/controls/Interaction.h"
#include "platform/report/ReportPreview.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/WindowCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

namespace {

using ReportPreviewTest = ReportFixture;

TEST_F(ReportPreviewTest, ShowsPagesAtAZoomAndSavesThemAsPdf)
{
    auto interaction = ScriptedInteraction::install();
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    report.Render();
    ReportPreview preview(&report);
    ASSERT_EQ(preview.pageCount(), report.PageCount());
    EXPECT_EQ(preview.currentPage(), 1);

    auto *image = preview.findChild<QLabel *>(QStringLiteral("pageImage"));
    ASSERT_TRUE(image);
    const int width = image->pixmap().width();
    EXPECT_GT(width, 500);
    preview.findChild<QComboBox *>(QStringLiteral("zoom"))->setCurrentText(QStringLiteral("200%"));
    EXPECT_EQ(preview.zoom(), 200);
    EXPECT_NEAR(image->pixmap().width(), 2 * width, 2);

    preview.showPage(preview.pageCount() + 5);
    EXPECT_EQ(preview.currentPage(), preview.pageCount());
    preview.showPage(0);
    EXPECT_EQ(preview.currentPage(), 1);

    // The suffix is added; the pages are those rendered, not rendered again.
    int formatted = 0;
    QObject::connect(&report, &ReportControl::OnFormat, [&](int) { ++formatted; });
    interaction->answer(folder.file(QStringLiteral("copia")));
    ASSERT_TRUE(preview.savePdf());
    EXPECT_EQ(formatted, 0);
    const QStringList pages = PdfText::pages(folder.file(QStringLiteral("copia.pdf")));
    ASSERT_EQ(pages.size(), preview.pageCount());
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("Elenco dei clienti")));

    interaction->answer(QString());
    EXPECT_FALSE(preview.savePdf());

    // A folder that cannot be written: the operator is told, nothing is written.
    interaction->answer(folder.file(QStringLiteral("manca/copia.pdf")));
    EXPECT_FALSE(preview.savePdf());
    ASSERT_FALSE(interaction->messages().isEmpty());
    EXPECT_TRUE(interaction->messages().last().startsWith(QStringLiteral("Impossibile scrivere il file PDF")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("manca"))));
}

TEST_F(ReportPreviewTest, WhatCannotBeShownIsReportedAndNothingOpens)
{
    auto interaction = ScriptedInteraction::install();
    QObject notAReport;
    ReportPreview::preview(&notAReport);
    ReportPreview::print(nullptr);

    ReportControl report;
    load(report, QStringLiteral("Colonna mancante"));
    ReportPreview::preview(&report);

    const QList<ErrorEntry> &errors = ErrorReporter::instance().entries();
    ASSERT_EQ(errors.size(), 2);   // the same error twice is kept once
    EXPECT_EQ(errors[0].description, QStringLiteral("L'oggetto da stampare non è un report."));
    EXPECT_EQ(errors[0].source, QStringLiteral("Kestrova.ReportPreview.preview"));
    EXPECT_TRUE(errors[1].description.contains(QStringLiteral("«Cognome»")));
    EXPECT_EQ(errors[1].kind, ErrorEntry::Failure);
    EXPECT_EQ(interaction->mousePointer(), Interaction::DefaultPointer);
}

// A render that lasts shows its progress after a second and stops cleanly when the
// operator cancels it: no pages are kept and the report renders again afterwards.
TEST_F(ReportPreviewTest, ALongRenderShowsItsProgressAndStopsWhenCancelled)
{
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    report.Render();
    const int allPages = report.PageCount();
    ASSERT_GT(allPages, 4);

    QWidget window;
    window.show();
    const auto slow = QObject::connect(&report, &ReportControl::OnFormat, [](int) { QThread::msleep(10); });
    QList<int> reported;
    int shownAt = 0;
    QObject::connect(&report, &ReportControl::PageRendered, [&](int pages) {
        reported << pages;
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor, Qt::WaitCursor)
            << "the hourglass while the pages are laid out";
        auto *progress = window.findChild<QProgressDialog *>(QStringLiteral("ReportProgress"));
        if (shownAt == 0 && progress && progress->isVisible()) {
            shownAt = pages;
            EXPECT_TRUE(WindowCheck::problems(progress).isEmpty()) << qPrintable(WindowCheck::problems(progress).join(QLatin1Char('\n')));
            WindowCheck::savePicture(progress, QStringLiteral("dialog-ReportProgress"));
            progress->findChild<QPushButton *>()->click();
        }
    });
    EXPECT_FALSE(ReportPreview::renderWithProgress(&report, &window));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and not after a cancel";
    EXPECT_GT(shownAt, 1) << "shown only once the render had lasted a while";
    EXPECT_EQ(reported.size(), shownAt) << "no page after the cancel";
    for (int i = 0; i < reported.size(); ++i)
        EXPECT_EQ(reported[i], i + 1);
    EXPECT_LT(shownAt, allPages);

    QObject::disconnect(slow);
    shownAt = -1;
    EXPECT_TRUE(ReportPreview::renderWithProgress(&report, &window));
    EXPECT_EQ(report.PageCount(), allPages);
}

} // namespace
