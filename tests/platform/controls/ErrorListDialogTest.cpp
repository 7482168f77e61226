#include "platform/controls/ErrorListDialog.h"

#include "tests/support/WindowCheck.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(ErrorListDialog, MarksKindsKeepsLinksAndEscapesPlainText)
{
    ErrorEntry failure;
    failure.kind = ErrorEntry::Failure;
    failure.description = QStringLiteral("Errore nella creazione. (Click <a href=\"/tmp/log.TXT\" target='_blank'>qui</a>)  ");
    ErrorEntry warning;
    warning.kind = ErrorEntry::Warning;
    warning.description = QStringLiteral("#Importo <15000> & più\r\nSoggetto: Rossi");

    const QString html = ErrorListDialog::toHtml({failure, warning}, ErrorReporter::Presentation::AskContinue);
    EXPECT_TRUE(html.contains(QStringLiteral("Errore:")));
    EXPECT_TRUE(html.contains(QStringLiteral("Avviso:")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"/tmp/log.TXT\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("Importo &lt;15000&gt; &amp; più<br>Soggetto: Rossi")));
    EXPECT_FALSE(html.contains(QStringLiteral("#Importo")));
    EXPECT_TRUE(html.contains(QStringLiteral("Si desidera continuare?")));

    // A question written as a page is rendered; a text that only holds tags is not.
    ErrorEntry question;
    question.description = QStringLiteral("<font size=\"2\">Anomalie:<ul><li>Il campo NOME è vuoto.</li></ul>");
    ErrorEntry tagged;
    tagged.description = QStringLiteral("Nome <ul> errato");
    const QString page = ErrorListDialog::toHtml({question, tagged}, ErrorReporter::Presentation::AskContinue);
    EXPECT_TRUE(page.contains(QStringLiteral("<ul><li>Il campo NOME è vuoto.</li></ul>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Nome &lt;ul&gt; errato")));
}

TEST(ErrorListDialog, AskingDefaultsToNo)
{
    ErrorEntry warning;
    warning.kind = ErrorEntry::Warning;
    warning.description = QStringLiteral("Avviso");
    ErrorListDialog dialog({warning}, ErrorReporter::Presentation::AskContinue, QStringLiteral("Kestrova"));
    QPushButton *byDefault = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->isDefault())
            byDefault = button;
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->text(), QStringLiteral("No"));
}

// A question written as a page (the export's anomalies) reads as one question, at the
// program's size, in a window that shows it whole, empty and filled.
TEST(ErrorListDialog, APageThatAsksIsAskedOnceAtTheProgramsSize)
{
    ErrorEntry question;
    question.description = QStringLiteral("<font size=\"2\" face=\"Arial, Helvetica, sans-serif\">Sono state riscontrate le seguenti anomalie:"
                                          "<div align=\"justify\"> <font size=\"2\"><ul><strong>Note</strong><li>Il campo NOME è vuoto.</li></ul></div>"
                                          "Si desidera continuare?");
    const QString html = ErrorListDialog::toHtml({question}, ErrorReporter::Presentation::AskContinue);
    EXPECT_EQ(html.count(QStringLiteral("Si desidera continuare?")), 1) << qPrintable(html);
    EXPECT_FALSE(html.contains(QStringLiteral("size="))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("face=\"Arial, Helvetica, sans-serif\""))) << "only the size goes";

    ErrorListDialog dialog({question}, ErrorReporter::Presentation::AskContinue, QStringLiteral("Kestrova"));
    dialog.show();
    QApplication::processEvents();
    for (const QString &problem : WindowCheck::problems(&dialog))
        ADD_FAILURE() << qPrintable(problem);
    WindowCheck::fill(&dialog);
    for (const QString &problem : WindowCheck::problems(&dialog))
        ADD_FAILURE() << "filled: " << qPrintable(problem);
}

} // namespace
