#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The headings of a guide's Markdown source, without their marks, and the start of its last
// paragraph (the end of the guide is where a lost layout shows first).
QStringList landmarks(const QString &source)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    QString last;
    static const QRegularExpression heading(QStringLiteral("^#+\\s+(.*)$"));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = heading.match(line.trimmed());
        if (match.hasMatch())
            found << match.captured(1).trimmed();
        else if (!line.trimmed().isEmpty())
            last = line.trimmed();
    }
    if (!last.isEmpty())
        found << last.left(40).trimmed();
    return found;
}

// The build's guides say what their sources say: every heading in order, down to the last
// paragraph, and the page numbers.
TEST(Guides, TheBuildMakesEachGuideFromItsSource)
{
    const struct
    {
        const char *name;
        int minimumHeadings;
    } guides[] = {{"help", 10}, {"miniguida", 4}};
    for (const auto &guide : guides) {
        const QString pdf = QStringLiteral(KV_BIN_DIR "/%1.pdf").arg(QString::fromLatin1(guide.name));
        const QStringList expected = landmarks(QStringLiteral(KV_SOURCE_DIR "/docs/guide/%1.md").arg(QString::fromLatin1(guide.name)));
        ASSERT_GE(expected.size(), guide.minimumHeadings) << guide.name;
        const QStringList pages = PdfText::pages(pdf);
        ASSERT_FALSE(pages.isEmpty()) << "no readable PDF: " << pdf.toStdString();
        // The PDF writes "fi" and "ff" as ligatures.
        const QString text = pages.join(QLatin1Char(' ')).normalized(QString::NormalizationForm_KC);
        qsizetype from = 0;
        for (const QString &title : expected) {
            const qsizetype at = text.indexOf(title, from);
            EXPECT_GE(at, 0) << guide.name << ": \"" << title.toStdString() << "\" missing or out of order";
            from = std::max(from, at);
        }
        for (int page = 0; page < pages.size(); ++page)
            EXPECT_TRUE(pages[page].endsWith(QStringLiteral("Pagina %1 di %2").arg(page + 1).arg(pages.size())))
                << guide.name << " page " << page + 1;
    }
    EXPECT_GE(PdfText::pages(QStringLiteral(KV_BIN_DIR "/help.pdf")).size(), 2) << "the operator's guide is a few pages";
}

// A guide that cannot be made whole stops the build instead of shipping a PDF with a hole.
TEST(Guides, ASourceOrPictureThatCannotBeReadFailsNamingIt)
{
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("guida.md")), "# Titolo\n\n![Finestra](manca.png)\n");
    const struct
    {
        const char *source, *named;
    } cases[] = {{"assente.md", "assente.md"}, {"guida.md", "manca.png"}};
    for (const auto &c : cases) {
        const QString target = folder.file(QStringLiteral("guida.pdf"));
        QProcess tool;
        tool.start(QStringLiteral(KV_GUIDA), {folder.file(QString::fromLatin1(c.source)), target});
        ASSERT_TRUE(tool.waitForFinished(60000)) << c.source;
        EXPECT_NE(tool.exitCode(), 0) << c.source;
        EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardError()).contains(QString::fromLatin1(c.named))) << c.source;
        EXPECT_FALSE(QFile::exists(target)) << c.source;
    }
}

} // namespace
