#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/ScriptedInteraction.h"

#include "tests/support/UserInput.h"

#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kInvalid = QStringLiteral("La data è vuota o non è una data valida!");
const QString kBeforeLast = QStringLiteral("La data di rettifica specificata è inferiore alla data di ultima rettifica effettuata");
const QString kBeforeMinimum = QStringLiteral("La data di rettifica specificata è inferiore alla Data di Identificazione");

class Richiesta : public ::testing::Test
{
protected:
    void SetUp() override { desk = ScriptedInteraction::install(); }

    // The archive's dates: a subject rectified and a registration, each a latest candidate.
    static void archive(const char *rectified, const char *registered)
    {
        DatabaseConnection &archive = CommonApplication::instance().databaseManager().regarchConnection();
        archive.Execute(QStringLiteral("INSERT INTO regarchSoggetti (idCodice, idStato, DataRettifica) VALUES ('1', 1, '%1')")
                            .arg(QLatin1String(rectified)));
        archive.Execute(QStringLiteral("INSERT INTO regarchPrestazioni (idPrestazione, Data, DataRettifica) VALUES (1, '%1', '        ')")
                            .arg(QLatin1String(registered)));
    }

    // OK pressed on a date: the message shown, "" when the dialog closed with it.
    QString confirm(Richiesta_F &dialog, const QString &date)
    {
        const qsizetype before = desk->shown().size();
        dialog.show();
        dialog.Data_T->setText(date);
        dialog.OK_B->click();
        if (!dialog.isVisible()) {
            EXPECT_EQ(desk->shown().size(), before);
            return QString();
        }
        EXPECT_EQ(desk->shown().size(), before + 1);
        return desk->shown().isEmpty() ? QString() : desk->shown().last().text;
    }

    FirmDatabase firm;
    std::shared_ptr<ScriptedInteraction> desk;
};

TEST_F(Richiesta, SuggestsTheLatestArchiveDateAndRefusesEarlierOnesOnlyWithTheChecks)
{
    archive("20240310", "20240415");
    struct Case
    {
        const char *name;
        bool checks;
        const char *minimum;
        const char *suggested;
        const char *typed;
        const QString &refusal;   // empty: accepted
    } cases[] = {
        {"equal to the last date", true, "", "15/04/2024", "15/04/2024", QString()},
        {"a day before the last date", true, "", "15/04/2024", "14/04/2024", kBeforeLast},
        {"no checks, an earlier date", false, "", "15/04/2024", "01/01/2020", QString()},
        {"a later minimum is suggested", true, "20240501", "01/05/2024", "01/05/2024", QString()},
        {"before a later minimum", true, "20240501", "01/05/2024", "30/04/2024", kBeforeMinimum},
        {"an earlier minimum keeps the last date", true, "20240101", "15/04/2024", "01/03/2024", kBeforeLast},
        {"no date", true, "", "15/04/2024", "", kInvalid},
        {"no real date", false, "", "15/04/2024", "31/02/2024", kInvalid},
    };
    for (const Case &c : cases) {
        Richiesta_F dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Richiesta...")) << c.name;
        dialog.AttivaControlliData = c.checks;
        dialog.DataMinima = QString::fromLatin1(c.minimum);
        dialog.DescrizioneData = QStringLiteral("Data di Identificazione");
        dialog.PerfezionaSuggerimento();
        EXPECT_EQ(dialog.Data_T->text().trimmed(), QString::fromLatin1(c.suggested)) << c.name;
        EXPECT_EQ(confirm(dialog, QString::fromLatin1(c.typed)), c.refusal) << c.name;
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(dialog.Data_T->text(), QString::fromLatin1(c.typed)) << c.name << ": the answer";
        }
    }
}

TEST_F(Richiesta, AnEmptyArchiveSuggestsNothingAndCancellingAnswersNothing)
{
    Richiesta_F empty;
    EXPECT_TRUE(empty.UltimaDataRettifica().trimmed().isEmpty());
    EXPECT_TRUE(empty.Data_T->text().trimmed().remove(QLatin1Char('/')).trimmed().isEmpty());
    EXPECT_EQ(confirm(empty, QStringLiteral("02/01/2019")), QString());

    // Return in the date box presses OK.
    {
        Richiesta_F dialog;
        dialog.show();
        dialog.Data_T->setText(QStringLiteral("03/01/2019"));
        dialog.Data_T->edit()->setFocus();
        UserInput::press(dialog.Data_T->edit(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Data_T->text(), QStringLiteral("03/01/2019")) << "OK keeps the date, Annulla empties it";
    }

    // Annulla, or the window closed, after a date was typed.
    for (const bool byWindow : {false, true}) {
        Richiesta_F dialog;
        dialog.show();
        dialog.Data_T->setText(QStringLiteral("10/10/2024"));
        if (byWindow)
            dialog.close();
        else
            dialog.Annulla_B->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Data_T->text(), QString()) << byWindow;
    }
}

// A date of the register, whatever the checks: from 2006 to today. The print date of a letter
// asks no such date and keeps its own rule.
TEST_F(Richiesta, ADateOfTheRegisterIsNeitherAfterTodayNorBeforeTheRegisters)
{
    const QDate today = QDate::currentDate();
    const auto shown = [](const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); };
    const struct
    {
        Richiesta_F::Scopo scopo;
        const char *title;
    } scopes[] = {{Richiesta_F::Scopo::Variazione, "Data variazione"},
                  {Richiesta_F::Scopo::Eliminazione, "Data elimina"},
                  {Richiesta_F::Scopo::ConsolidamentoF24, "Data consolidamento"}};
    for (const auto &scope : scopes) {
        const QString after = QStringLiteral("La data [%1] «%2» non può essere successiva a oggi.").arg(QLatin1String(scope.title));
        const struct
        {
            QString typed, refusal;
        } cases[] = {
            {shown(today.addDays(1)), after.arg(shown(today.addDays(1)))},
            {QStringLiteral("31/12/9999"), after.arg(QStringLiteral("31/12/9999"))},
            {QStringLiteral("01/01/1900"),
             QStringLiteral("La data [%1] «01/01/1900» deve essere dal 2006 a oggi.").arg(QLatin1String(scope.title))},
            {shown(today), QString()},
        };
        for (const bool checks : {false, true})
            for (const auto &c : cases) {
                SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(scope.title), c.typed).arg(checks)));
                Richiesta_F dialog;
                dialog.setScopo(scope.scopo);
                dialog.AttivaControlliData = checks;
                EXPECT_EQ(confirm(dialog, c.typed), c.refusal);
            }
    }
    Richiesta_F print;
    print.etichetta->setText(QStringLiteral("Data di stampa dell'informativa:"));
    EXPECT_EQ(confirm(print, QStringLiteral("31/12/9999")), QString());
}

// A date after today, stored before the archive refused one, is neither proposed nor the date
// every change must follow.
TEST_F(Richiesta, AStoredDateAfterTodayIsNotTheArchivesLastDate)
{
    archive("99991231", "20240415");
    Richiesta_F dialog;
    dialog.setScopo(Richiesta_F::Scopo::Variazione);
    dialog.AttivaControlliData = true;
    dialog.PerfezionaSuggerimento();
    EXPECT_EQ(dialog.UltimaDataRettifica(), QStringLiteral("20240415"));
    EXPECT_EQ(dialog.Data_T->text(), QStringLiteral("15/04/2024"));
    EXPECT_EQ(confirm(dialog, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))), QString());
}

} // namespace
