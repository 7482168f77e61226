/*
 * Fills the score boxes of a risk form, moves its tab strip and compares the totals, the checked
 * level and the outcome of a save with tables of expected values. The fixture owns one form for
 * each test, and its helpers write the boxes and read the level back from three option buttons.
 * The totals and level are read after the strip has moved to index 2, so a score changed later
 * needs that move again. The save tests call Init() first and find the refusal text in the shared
 * error reporter.
 */
#include "main/controls/QXTextBox.h"
#include "main/documents/ValutazioneRischio_f.h"
#include "platform/controls/OptionButton.h"
#include "tests/main/documents/LetterFirm.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

class ValutazioneRischio : public LetterFirm
{
protected:
    // Boxes beyond the end of a list are blanked, so nothing is left from the previous case: {5,
    // 3} empties the third and fourth box of A.
    void score(const QList<int> &a, const QList<int> &b)
    {
        for (int i = 0; i < form.punteggiA.size(); ++i)
            form.punteggiA[i]->setText(i < a.size() ? QString::number(a[i]) : QString());
        for (int i = 0; i < form.punteggiB.size(); ++i)
            form.punteggiB[i]->setText(i < b.size() ? QString::number(b[i]) : QString());
        // A Qt tab bar signals a change only when the index differs. The step to 0 makes the step
        // to 2 a real change even when the previous case ended there.
        form.TabStrip1->setCurrentIndex(0);
        form.TabStrip1->setCurrentIndex(2);
    }
    ValutazioneRischio_f::Livello shown() const
    {
        return form.Basso_B->isChecked() ? ValutazioneRischio_f::Basso
               : form.Medio_B->isChecked() ? ValutazioneRischio_f::Medio
               : form.Alto_B->isChecked()  ? ValutazioneRischio_f::Alto
                                           : ValutazioneRischio_f::Nessuno;
    }
    ValutazioneRischio_f form;
};

// The bands: A alone while B is 0, the sum C otherwise; a score outside 1 to 5 gives no level.
TEST_F(ValutazioneRischio, BandsAndTotals)
{
    using L = ValutazioneRischio_f;
    // The rows stand on both sides of each limit: with B at 0, A gives Basso at 12, Medio at 13
    // and 16, Alto at 17; with B filled, C gives Basso at 30, Medio at 31 and 40, Alto at 41.
    struct Case
    {
        QList<int> a, b;
        const char *totals;
        ValutazioneRischio_f::Livello level;
    } cases[] = {
        {{}, {}, "0 0 0", L::Basso},
        {{3, 3, 3, 3}, {}, "12 0 12", L::Basso},
        {{4, 3, 3, 3}, {}, "13 0 13", L::Medio},
        {{4, 4, 4, 4}, {}, "16 0 16", L::Medio},
        {{5, 4, 4, 4}, {}, "17 0 17", L::Alto},
        {{5, 5, 5, 5}, {}, "20 0 20", L::Alto},
        {{3, 3, 3, 3}, {3, 3, 3, 3, 3, 3}, "12 18 30", L::Basso},
        {{4, 3, 3, 3}, {3, 3, 3, 3, 3, 3}, "13 18 31", L::Medio},
        {{4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}, "16 24 40", L::Medio},
        {{5, 4, 4, 4}, {4, 4, 4, 4, 4, 4}, "17 24 41", L::Alto},
        {{5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, "20 30 50", L::Alto},
        {{9, 9, 9, 9}, {}, "36 0 36", L::Nessuno},
        {{9, 9, 9, 9}, {9, 9, 9, 9, 9, 9}, "36 54 90", L::Nessuno},
        {{0, 3, 3, 3}, {}, "9 0 9", L::Nessuno},
    };
    for (const Case &c : cases) {
        score(c.a, c.b);
        EXPECT_EQ(QStringList({form.Totale_A->text(), form.Totale_B->text(), form.Totale_Complessivo->text()}).join(' '),
                  QString::fromLatin1(c.totals));
        EXPECT_EQ(shown(), c.level) << c.totals;
    }
}

// Saving checks every score box; a blank one passes.
TEST_F(ValutazioneRischio, SaveRefusesScoresOutsideTheScale)
{
    form.Init();
    score({5, 3}, {});
    // With blanks beside valid scores Save() returns false without throwing; the score 6 below
    // raises KvError instead.
    EXPECT_FALSE(form.Save());
    score({6}, {});
    EXPECT_THROW(form.Save(), KvError);
    EXPECT_TRUE(errors().join('|').contains(QStringLiteral("I valori permessi sono tra 1 e 5!"))) << qPrintable(errors().join('|'));
}

// A score is read one way for the level and for the save: what the level counts the save
// takes, and what gives no level the save refuses.
TEST_F(ValutazioneRischio, TheLevelAndTheSaveReadAScoreAlike)
{
    form.Init();
    const struct
    {
        const char *typed;
        ValutazioneRischio_f::Livello level;
        bool refused;
    } cases[] = {
        {"5", ValutazioneRischio_f::Alto, false},   {" 5 ", ValutazioneRischio_f::Alto, false},
        {"05", ValutazioneRischio_f::Alto, false},  {"", ValutazioneRischio_f::Basso, false},
        {"5a", ValutazioneRischio_f::Nessuno, true}, {"4,5", ValutazioneRischio_f::Nessuno, true},
        {"4.5", ValutazioneRischio_f::Nessuno, true}, {"-5", ValutazioneRischio_f::Nessuno, true},
        {"6", ValutazioneRischio_f::Nessuno, true},  {"0", ValutazioneRischio_f::Nessuno, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The 0 is a placeholder that the typed text replaces. The other three boxes add up to 12,
        // so a 5 makes 17 and Alto, while a blank leaves 12 and Basso.
        score({0, 4, 4, 4}, {});
        form.punteggiA[0]->setText(QString::fromLatin1(c.typed));
        form.TabStrip1->setCurrentIndex(0);
        form.TabStrip1->setCurrentIndex(2);
        EXPECT_EQ(shown(), c.level);
        // The reporter outlives the case, so an earlier refusal would otherwise be found again by
        // the check on the message.
        ErrorReporter::instance().Clear();
        if (c.refused)
            EXPECT_THROW(form.Save(), KvError);
        else
            EXPECT_NO_THROW(form.Save());
        EXPECT_EQ(errors().join('|').contains(QStringLiteral("I valori permessi sono tra 1 e 5!")), c.refused) << qPrintable(errors().join('|'));
    }
}

// The keyboard onto a box of another page shows that page.
TEST_F(ValutazioneRischio, FocusOnAnotherPageSwitchesTheTab)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.TabStrip1->setCurrentIndex(0);
    form.punteggiB.first()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.TabStrip1->currentIndex(), 1);
    // Cliente leaves the strip where it was, at index 1.
    form.Cliente->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.TabStrip1->currentIndex(), 1);
    form.punteggiA.last()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.TabStrip1->currentIndex(), 0);
}
