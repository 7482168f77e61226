#include "platform/common/CommonApplication.h"
#include "platform/common/IManagerSettings.h"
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
#include <QScopeGuard>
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

// The workstation's settings file, in the test's folder.
class IniSettings : public IManagerSettings
{
public:
    explicit IniSettings(const QString &file) : m_file(file) {}
    SettingsCollection *settings() override { return nullptr; }
    void LoadSettings() override {}
    void SaveSettings() override {}
    void Init() override {}
    ErrorReporter *errors() override { return nullptr; }
    QString keyRegistry() const override { return {}; }
    QString settingsFile() const override { return m_file; }

private:
    QString m_file;
};

// The save proposes the printout's name, made fit for a file, in the folder of the last
// save, which the workstation's settings keep; a folder gone since falls back to home.
TEST_F(ReportPreviewTest, SaveProposesThePrintoutsNameInTheLastFolderUsed)
{
    auto interaction = ScriptedInteraction::install();
    IniSettings ini(folder.file(QStringLiteral("Kestrova.ini")));
    CommonApplication::instance().SetSettingsManager(&ini);
    const auto restore = qScopeGuard([] { CommonApplication::instance().SetSettingsManager(nullptr); });
    ReportControl report;
    load(report, QStringLiteral("Elenco clienti"));
    report.Render();
    ReportPreview preview(&report);

    const QString home = QDir::home().filePath(QStringLiteral("Elenco clienti.pdf"));
    EXPECT_EQ(QDir::fromNativeSeparators(preview.proposedFile()), home) << "the report's name until the form gives one";

    const struct
    {
        const char *name;
        const char *file;
    } names[] = {{"Scheda Rossi Mario", "Scheda Rossi Mario.pdf"},
                 {"Registro 2023/2024", "Registro 2023 2024.pdf"},
                 {"../..\\segreto: a*b?", "segreto a b.pdf"},
                 {"  ", "Stampa.pdf"}};
    for (const auto &c : names) {
        report.setDocumentName(QString::fromUtf8(c.name));
        EXPECT_EQ(QFileInfo(preview.proposedFile()).fileName(), QString::fromUtf8(c.file)) << c.name;
    }

    QDir(folder.path()).mkdir(QStringLiteral("pdf"));
    report.setDocumentName(QStringLiteral("Registro 2026"));
    interaction->answer(folder.file(QStringLiteral("pdf/Registro 2026.pdf")));
    ASSERT_TRUE(preview.savePdf());
    EXPECT_EQ(QDir::fromNativeSeparators(interaction->shown().last().start), QDir::home().filePath(QStringLiteral("Registro 2026.pdf")));
    EXPECT_EQ(QDir::fromNativeSeparators(preview.proposedFile()), folder.file(QStringLiteral("pdf/Registro 2026.pdf")));

    // Another preview, as on the next day, starts there too.
    ReportPreview later(&report);
    report.setDocumentName(QStringLiteral("Scheda Rossi Mario"));
    interaction->answer(QString());
    EXPECT_FALSE(later.savePdf());
    EXPECT_EQ(QDir::fromNativeSeparators(interaction->shown().last().start), folder.file(QStringLiteral("pdf/Scheda Rossi Mario.pdf")));

    QDir(folder.file(QStringLiteral("pdf"))).removeRecursively();
    EXPECT_EQ(QDir::fromNativeSeparators(preview.proposedFile()), QDir::home().filePath(QStringLiteral("Scheda Rossi Mario.pdf")));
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
