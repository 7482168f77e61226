/*
 * Exercises HTML template pages from file to file, together with the row templates that fill their
 * repeated blocks. The fixture writes a template to disk and has Init read it; a test then edits
 * the text in memory and, where output matters, has CreaDefinitivo write it out. Failures show up
 * as false returns plus entries in the shared ErrorReporter, so the exact error counts hold only
 * if the reporter is empty when a test starts.
 */
#include "main/controls/HTMLEditor.h"
#include "main/controls/Repeater.h"
#include "platform/errors/ErrorReporter.h"
#include "shared/system/Utility.h"
#include "tests/shared/system/SystemFixtures.h"
#include "tests/support/TempFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class Template : public ::testing::Test
{
protected:
    // Each call overwrites the same template file. A failed Init is recorded with EXPECT because
    // ASSERT cannot be used in a function that returns a value, so the editor comes back even
    // then.
    HTMLEditor editor(const QByteArray &text)
    {
        writeFile(folder.file(QStringLiteral("_Pagina.htm")), text);
        HTMLEditor editor;
        editor.HTMLTemplate = folder.file(QStringLiteral("_Pagina.htm"));
        editor.HTMLDefinitivo = folder.file(QStringLiteral("Pagina.htm"));
        EXPECT_TRUE(editor.Init());
        return editor;
    }
    TempFolder folder;
};

TEST_F(Template, BlocksAreFoundByTheirExactMarkersInAnyCase)
{
    // Case is ignored but spacing is not: the unspaced markers stay plain text. Replacing a block
    // consumes both its markers, which is why the next lookup finds "second".
    HTMLEditor page = editor("a<!-- RIGA -->[%x%]<!-- Riga -->b<!--riga-->c<!-- riga -->second<!-- riga -->d");
    EXPECT_EQ(page.RecuperaRepeater(QStringLiteral("riga")), QStringLiteral("[%x%]"));
    EXPECT_TRUE(page.SostituisciRepeater(QStringLiteral("riga"), QStringLiteral("1\r\n2")));
    EXPECT_EQ(page.testo(), QStringLiteral("a1\r\n2b<!--riga-->c<!-- riga -->second<!-- riga -->d")) << "only the first block";
    EXPECT_EQ(page.RecuperaRepeater(QStringLiteral("riga")), QStringLiteral("second"));

    // One marker alone delimits nothing: the lookup gives an empty string and the replacement
    // returns false, leaving the text as it was.
    HTMLEditor lone = editor("x<!-- solo -->y");
    EXPECT_EQ(lone.RecuperaRepeater(QStringLiteral("solo")), QString());
    EXPECT_FALSE(lone.SostituisciRepeater(QStringLiteral("solo"), QStringLiteral("z")));
    EXPECT_FALSE(lone.SostituisciRepeater(QStringLiteral("altro"), QStringLiteral("z")));
    EXPECT_EQ(lone.testo(), QStringLiteral("x<!-- solo -->y"));
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0) << "a missing block is no failure";
}

TEST_F(Template, TokensAreReplacedInAnyCaseInOnePass)
{
    HTMLEditor page = editor("%data% %DATA% %Data% %n%");
    // The new value contains the token itself; it must survive literally, so inserted text is not
    // scanned again.
    EXPECT_TRUE(page.SingoloReplace(QStringLiteral("%data%"), QStringLiteral("&nbsp;%data%")));
    EXPECT_TRUE(page.SingoloReplace(QStringLiteral("%n%"), 42));
    EXPECT_EQ(page.testo(), QStringLiteral("&nbsp;%data% &nbsp;%data% &nbsp;%data% 42"));
    EXPECT_FALSE(page.SingoloReplace(QStringLiteral("%n%"), KvValue::nothing()));
    EXPECT_EQ(ErrorReporter::instance().entries().last().source, Utility::ProgramName() + QStringLiteral(".HTMLEditor.SingoloReplace"));

    const Repeater row(QStringLiteral("<a onclick=\"%click%\">%NOME%</a>"));
    // Order matters here: %click% first brings in %nome%, which the second pair then turns into
    // r1. With the pairs swapped, %nome% would stay inside go('').
    EXPECT_EQ(row.Riga({{QStringLiteral("%click%"), QStringLiteral("go('%nome%')")}, {QStringLiteral("%nome%"), QStringLiteral("r1")}}),
              QStringLiteral("<a onclick=\"go('r1')\">%NOME%</a>"))
        << "row tokens are exact and filled in order";
}

TEST_F(Template, PagesAreReadAndWrittenInTheSingleByteCodePage)
{
    // A hex escape swallows every hex digit after it, so the character following \xE8 must not be
    // one; here it is a space.
    HTMLEditor page = editor("<p>perch\xE8 %nome%</p>");
    EXPECT_EQ(page.testo(), QStringLiteral("<p>perchè %nome%</p>"));
    // The percent sign is escaped too, so a value holding something like %nome% cannot be taken
    // for a token by a later replacement.
    page.SingoloReplace(QStringLiteral("%nome%"), HTMLEditor::escaped(QStringLiteral("<Società> & \"figli\" 'srl' 100%")));
    ASSERT_TRUE(page.CreaDefinitivo());
    EXPECT_EQ(readFile(page.HTMLDefinitivo),
              QByteArray("<p>perch\xE8 &lt;Societ\xE0&gt; &amp; &quot;figli&quot; &#39;srl&#39; 100&#37;</p>"));

    HTMLEditor missing;
    missing.HTMLTemplate = folder.file(QStringLiteral("_Manca.htm"));
    EXPECT_FALSE(missing.Init());
    // The subfolder "manca" is not created by this test, so the write has nowhere to go.
    missing.HTMLDefinitivo = folder.file(QStringLiteral("manca/Pagina.htm"));
    EXPECT_FALSE(missing.CreaDefinitivo());
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 2);
    // Entries are numbered from 1, in the order the failures happened.
    EXPECT_EQ(ErrorReporter::instance().item(1).source, Utility::ProgramName() + QStringLiteral(".HTMLEditor.Init"));
    EXPECT_FALSE(ErrorReporter::instance().item(1).flag);
    EXPECT_EQ(ErrorReporter::instance().item(2).source, Utility::ProgramName() + QStringLiteral(".HTMLEditor.CreaDefinitivo"));
    EXPECT_TRUE(ErrorReporter::instance().item(2).flag);
}

TEST_F(Template, EachWindowGetsAPageOfItsOwn)
{
    const QString page = folder.file(QStringLiteral("Login4.htm"));
    const QString first = HTMLEditor::paginaPropria(page);
    const QString second = HTMLEditor::paginaPropria(page);
    EXPECT_NE(first, second);
    for (const QString &own : {first, second}) {
        EXPECT_EQ(QFileInfo(own).path(), QFileInfo(page).path());
        // The part that differs sits between "Login4." and the final ".htm"; suffix() looks only
        // after the last dot.
        EXPECT_TRUE(QFileInfo(own).fileName().startsWith(QStringLiteral("Login4.")));
        EXPECT_EQ(QFileInfo(own).suffix(), QStringLiteral("htm"));
    }
}

} // namespace
