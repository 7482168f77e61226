#include "platform/report/VisualizzatorePdf.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WindowCheck.h"

#include <QApplication>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Visualizzatore : public ::testing::Test
{
protected:
    void SetUp() override { PdfText::write(pdf, {QStringLiteral("Prima"), QStringLiteral("Seconda"), QStringLiteral("Terza")}); }
    TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("Lettera di incarico.pdf"));
};

TEST_F(Visualizzatore, ShowsEveryPageUnderTheFilesNameAndZooms)
{
    VisualizzatorePdf window;
    QString error;
    ASSERT_TRUE(window.apri(pdf, error)) << qPrintable(error);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Visualizzatore PDF - Lettera di incarico.pdf"));
    // A work file of the program shows the document's name, not the file's marks.
    for (const auto &[file, shown] : {std::pair{"lettere-17832@pc-01-radA1B2C.tmp Conferimento incarico di Rossi.pdf",
                                                "Conferimento incarico di Rossi.pdf"},
                                      std::pair{"lettere-17832@pc-01-radA1B2C.tmp.pdf", "Documento"}})
        EXPECT_EQ(VisualizzatorePdf::nomeDocumento(folder.file(QString::fromUtf8(file))), QString::fromUtf8(shown)) << file;
    EXPECT_EQ(window.pageCount(), 3);
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblPagine"))->text(), QStringLiteral("3 pagine"));
    auto *view = window.findChild<QPdfView *>(QStringLiteral("pdfView"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << "the pages below the first are reached by scrolling";

    // From fitting, each step goes from the factor that fitting gave.
    ASSERT_TRUE(window.adattato());
    const qreal fitted = window.zoom();
    EXPECT_GT(fitted, 0.3);
    window.findChild<QPushButton *>(QStringLiteral("cmdIngrandisci"))->click();
    EXPECT_FALSE(window.adattato());
    EXPECT_GT(window.zoom(), fitted);
    const qreal larger = window.zoom();
    window.riduci();
    window.riduci();
    EXPECT_LT(window.zoom(), larger);
    for (int i = 0; i < 20; ++i)
        window.riduci();
    EXPECT_DOUBLE_EQ(window.zoom(), 0.25) << "the smallest step stays";
    for (int i = 0; i < 20; ++i)
        window.ingrandisci();
    EXPECT_DOUBLE_EQ(window.zoom(), 4.0) << "the largest step stays";
    window.findChild<QPushButton *>(QStringLiteral("cmdAdatta"))->click();
    EXPECT_TRUE(window.adattato());

    // The pages are drawn by a thread of the view: the picture waits for them.
    QTest::qWait(500);
    for (const QString &problem : WindowCheck::problems(&window))
        ADD_FAILURE() << qPrintable(problem);
    WindowCheck::savePicture(&window, QStringLiteral("dialog-VisualizzatorePdf"));
}

// Printed on a PDF printer: the pages asked for, one a sheet.
TEST_F(Visualizzatore, PrintsThePagesAskedFor)
{
    VisualizzatorePdf window;
    QString error;
    ASSERT_TRUE(window.apri(pdf, error));
    struct Case { int from, to, sheets; } cases[] = {{0, 0, 3}, {2, 3, 2}, {3, 9, 1}};
    for (const Case &c : cases) {
        const QString out = folder.file(QStringLiteral("stampa-%1-%2.pdf").arg(c.from).arg(c.to));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setFromTo(c.from, c.to);
        window.stampaSu(printer);
        EXPECT_EQ(PdfText::pages(out).size(), c.sheets) << c.from << "-" << c.to;
    }
    // What is printed is the page drawn, not a blank sheet.
    QPdfDocument printed;
    ASSERT_EQ(printed.load(folder.file(QStringLiteral("stampa-0-0.pdf"))), QPdfDocument::Error::None);
    const QImage sheet = printed.render(0, QSize(210, 297));
    int dark = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            dark += qGray(sheet.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20) << "the text of the first page is on the sheet";
}

TEST_F(Visualizzatore, WhatIsNotAReadablePdfIsRefusedNamingTheFile)
{
    writeFile(folder.file(QStringLiteral("rotto.pdf")), "%PDF-1.4\nnient'altro\n");
    struct Case { QString file; QString error; } cases[] = {
        {folder.file(QStringLiteral("manca.pdf")), QStringLiteral("Impossibile trovare il file: ") + folder.file(QStringLiteral("manca.pdf"))},
        {folder.file(QStringLiteral("rotto.pdf")),
         QStringLiteral("Il file %1 non è un documento PDF leggibile.").arg(folder.file(QStringLiteral("rotto.pdf")))},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_EQ(VisualizzatorePdf::mostra(c.file, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<VisualizzatorePdf *>(window)) << "no window is left for a file that cannot be shown";
}

} // namespace
