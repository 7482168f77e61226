#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/TableRecord.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDialog>
#include <QKeyEvent>
#include <QMetaClassInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

const QString Placeholder = QStringLiteral("  /  /    ");

// A box on a form, with the events it raised counted.
class Box : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(box, &QXTextBox::Change, [this] { ++changes; });
        QObject::connect(box, &QXTextBox::DateError, [this] { ++dateErrors; });
        QObject::connect(box, &QXTextBox::EnterFocus, [this] { events << QStringLiteral("EnterFocus"); });
        QObject::connect(box, &QXTextBox::GotFocus, [this] { events << QStringLiteral("GotFocus"); });
        QObject::connect(box, &QXTextBox::LeaveFocus, [this] { events << QStringLiteral("LeaveFocus"); });
        QObject::connect(box, &QXTextBox::LostFocus, [this] { events << QStringLiteral("LostFocus"); });
        QObject::connect(box, &QXTextBox::KeyDown, [this](int &code, int) { keyDowns << code; });
    }

    // Empty boxes of a format, as a form's code makes them.
    void dateBox()
    {
        box->setFormat(ITextBox::Date);
        box->setMask(QStringLiteral("dd/mm/yyyy"));
        box->setText(QString());
        dateErrors = 0;
    }
    void numberBox(const QString &mask)
    {
        box->setFormat(ITextBox::Number);
        box->setMask(mask);
        box->setText(QString());
    }
    void focus(QEvent::Type type)
    {
        QFocusEvent event(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &event);
    }
    void enter() { focus(QEvent::FocusIn); }
    void leave() { focus(QEvent::FocusOut); }
    void type(const QString &text) { UserInput::type(box->edit(), text); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(box->edit(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(box->edit(), &up);
    }
    QString shown() const { return box->textMaskered(); }

    QWidget form;
    QXTextBox *box = new QXTextBox(&form);
    int changes = 0;
    int dateErrors = 0;
    QStringList events;
    QList<int> keyDowns;
};

struct Conversion
{
    int format;
    const char *mask;
    const char *assigned;
    const char *shown;
    const char *read;
    bool memo = false;
};

TEST_F(Box, ValuesAreShownInTheMaskAndReadInStorageForm)
{
    const Conversion cases[] = {
        {ITextBox::Date, "dd/mm/yyyy", "25121990", "25/12/1990", "25121990"},
        {ITextBox::Date, "dd/mm/yyyy", "251290", "25/12/1990", "25121990"},
        {ITextBox::Date, "dd/mm/yyyy", "1/2/2020", "01/02/2020", "01022020"},
        {ITextBox::Date, "dd/mm/yyyy", "", "  /  /    ", ""},
        {ITextBox::Date, "", "1/2/2020", "1/2/2020", "1/2/2020"},
        {ITextBox::Number, "#,##0.00", "1234,5", "1.234,50", "1234,50"},
        {ITextBox::Number, "#,##0.00", "-1234,5", "-1.234,50", "-1234,50"},
        {ITextBox::Number, "#,###.00", "0,5", "0,50", "0,50"},
        {ITextBox::Number, "0", "12,5", "13", "13"},
        {ITextBox::Number, "###.0", "1.234,56", "1234,6", "1234,6"},
        {ITextBox::Number, "", "", "", "0"},
        {ITextBox::Number, "", "12,", "12", "12"},
        {ITextBox::Number, "#,##0.00", "dodici", "dodici", "dodici"},
        // Given by code in the program's own notation: read with its size.
        {ITextBox::Number, "#,##0.00", "1234.56", "1.234,56", "1234,56"},
        {ITextBox::Number, "#,##0.00", "1E3", "1.000,00", "1000,00"},
        {ITextBox::Number, "", "1234.56", "1234.56", "1234.56"},
        // Beyond fifteen whole digits it stays as given, for the form's check to name.
        {ITextBox::Number, "#,##0.00", "1E308", "1E308", "1E308"},
        {ITextBox::Integer, "", "abc", "abc", "abc"},
        {ITextBox::Text, "", "l'uno e l'altro", "l'uno e l'altro", "l'uno e l'altro"},
        // A memo keeps line breaks of any kind as CR LF; a one-line box joins the lines.
        {ITextBox::Text, "", "uno\ndue", "uno\r\ndue", "uno\r\ndue", true},
        {ITextBox::Text, "", "uno\rdue\r\ntre", "uno\r\ndue\r\ntre", "uno\r\ndue\r\ntre", true},
        {ITextBox::Text, "", "Rossi\r\n Mario\r\n\r\n", "Rossi Mario", "Rossi Mario"},
        {7, "", "abc", "", ""},
    };
    for (const Conversion &c : cases) {
        box->setMultiLine(c.memo);
        box->setFormat(c.format);
        box->setMask(QString::fromUtf8(c.mask));
        box->setText(QString::fromUtf8(c.assigned));
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown)) << c.format << " " << c.mask << " " << c.assigned;
        EXPECT_EQ(box->text(), QString::fromUtf8(c.read)) << c.format << " " << c.mask << " " << c.assigned;
        // What is read and written back reads the same.
        box->setText(box->text());
        EXPECT_EQ(box->text(), QString::fromUtf8(c.read)) << "written back: " << c.assigned;
    }
}

TEST_F(Box, TwoDigitYearsAreCompletedAsTheDataLayerCompletesThem)
{
    const CommonUtility utility;
    dateBox();
    for (const char *year : {"00", "29", "30", "45", "99"}) {
        box->setText(QStringLiteral("0503") + QLatin1String(year));
        const QString stored = utility.DateToStorage(QStringLiteral("05/03/") + QLatin1String(year));
        ASSERT_EQ(stored.size(), 8) << year;
        EXPECT_EQ(box->text(), QStringLiteral("0503") + stored.left(4)) << year;
    }
    EXPECT_EQ(box->text(), QStringLiteral("05031999"));
}

TEST_F(Box, EmptyOrInvalidDateReadsEmptyAndRaisesDateError)
{
    dateBox();
    EXPECT_EQ(shown(), Placeholder);
    dateErrors = 0;
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(dateErrors, 1);
    enter();
    leave();
    EXPECT_EQ(dateErrors, 2) << "leaving an empty date box";

    box->setText(QStringLiteral("31/02/2020"));
    dateErrors = 0;
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(dateErrors, 1);
}

// A date that does not exist, typed and left, stays as typed and is marked; the box says
// so (invalidDate) until a valid date or nothing is there.
TEST_F(Box, AnImpossibleDateStaysAsTypedAndIsMarked)
{
    const struct
    {
        const char *typed;
        const char *shown;
        bool invalid;
    } cases[] = {
        {"29022023", "29/02/2023", true}, {"31042024", "31/04/2024", true}, {"31022024", "31/02/2024", true},
        {"29022024", "29/02/2024", false}, {"", "  /  /    ", false},
    };
    for (const auto &c : cases) {
        dateBox();
        enter();
        type(QString::fromLatin1(c.typed));
        leave();
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(box->invalidDate(), c.invalid ? QString::fromLatin1(c.shown) : QString()) << c.typed;
        EXPECT_EQ(box->edit()->palette().color(QPalette::Text) == QColor(Qt::red), c.invalid) << c.typed;
        EXPECT_EQ(dateErrors > 0, c.invalid || !*c.typed) << c.typed;
    }
    box->setText(QStringLiteral("01/03/2024"));
    EXPECT_TRUE(box->invalidDate().isEmpty());
    EXPECT_NE(box->edit()->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(Box, AssigningTheFormatEmptiesTheMaskAndDropsAnInvalidDate)
{
    box->setMask(QStringLiteral("#,##0.00"));
    box->setText(QStringLiteral("ciao"));
    box->setFormat(ITextBox::Date);
    EXPECT_EQ(box->mask(), QString());
    EXPECT_EQ(dateErrors, 1);
    EXPECT_EQ(shown(), Placeholder);
}

TEST_F(Box, DesignedDateBoxKeepsItsValueAsShownAndBindsToARecord)
{
    FirmDatabase firm;
    box->ReadProperties({{QStringLiteral("Formato"), 2}, {QStringLiteral("Alignment"), 2}});
    EXPECT_EQ(box->mask(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(box->maxLength(), 10);
    EXPECT_EQ(shown(), Placeholder);
    box->setText(QStringLiteral("25/12/1990"));
    EXPECT_EQ(box->text(), QStringLiteral("25/12/1990"));

    // Either form of the value reaches the table as yyyymmdd.
    TableRecord record;
    record.setTableName(QStringLiteral("Soggetto"));
    record.fields().item(QStringLiteral("DataNascita")).setControl(box);
    QXTextBox *masked = new QXTextBox(&form);
    masked->setFormat(ITextBox::Date);
    masked->setMask(QStringLiteral("dd/mm/yyyy"));
    record.fields().item(QStringLiteral("DataIdentificazione")).setControl(masked);
    record.AddNew(false);
    box->setText(QStringLiteral("25/12/1990"));
    masked->setText(QStringLiteral("03/04/2021"));
    ASSERT_TRUE(record.Save());
    const KvValue id = record.fields().item(QStringLiteral("IDSoggetto")).value();
    auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(
        QStringLiteral("SELECT DataNascita, DataIdentificazione FROM Soggetto WHERE IDSoggetto = %1").arg(id.toInt()));
    EXPECT_EQ(rows->fields().item(0).value().toString(), QStringLiteral("19901225"));
    EXPECT_EQ(rows->fields().item(1).value().toString(), QStringLiteral("20210403"));

    // A text box takes its room from its column unless the form gave it less; a date box
    // keeps the room of what it shows.
    QXTextBox *name = new QXTextBox(&form);
    QXTextBox *code = new QXTextBox(&form);
    code->setMaxLength(5);
    QXTextBox *vat = new QXTextBox(&form);
    vat->setMaxLength(40);
    TableRecord sized;
    sized.setTableName(QStringLiteral("Soggetto"));
    sized.fields().item(QStringLiteral("Denominazione")).setControl(name);
    sized.fields().item(QStringLiteral("CodiceFiscale")).setControl(code);
    sized.fields().item(QStringLiteral("PartitaIva")).setControl(vat);
    sized.fields().item(QStringLiteral("DataIdentificazione")).setControl(masked);
    EXPECT_EQ(name->maxLength(), 160);
    EXPECT_EQ(code->maxLength(), 5);
    EXPECT_EQ(vat->maxLength(), 11);
    EXPECT_EQ(masked->maxLength(), 0);
    QApplication::clipboard()->setText(QString(200, QLatin1Char('R')));
    name->edit()->setFocus();
    QTest::keyClick(name->edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text().size(), 160) << "a paste is cut to the column's size";
    EXPECT_FALSE(name->lastRefusal().isEmpty());
    // A longer text put in by other means is refused by the save, never stored cut.
    sized.AddNew(false);
    name->setText(QString(161, QLatin1Char('R')));
    EXPECT_FALSE(sized.Save());
    EXPECT_TRUE(ErrorReporter::instance().entries().last().description.contains(
        QStringLiteral("Denominazione ammette al massimo 160 caratteri")));

    TableRecord again;
    again.setTableName(QStringLiteral("Soggetto"));
    again.fields().item(QStringLiteral("DataIdentificazione")).setControl(masked);
    again.fields().item(QStringLiteral("IDSoggetto")).setValue(id);
    ASSERT_TRUE(again.Read(false));
    EXPECT_EQ(masked->textMaskered(), QStringLiteral("03/04/2021"));
}

struct Typing
{
    const char *keys;
    const char *shown;
    int caret;
};

TEST_F(Box, DateEntryFollowsTheDigitsOverThePlaceholder)
{
    const Typing cases[] = {
        {"25121990", "25/12/1990", 9},
        {"251219901", "25/12/1991", 9},   // further digits overwrite the year's last
        {"45", "  /  /    ", 0},          // a day over 31 is cleared
        {"0113", "01/  /    ", 3},        // so is a month over 12
        {"0000", "00/00/    ", 6},        // zeros pass the typing checks
        {"1a", "1 /  /    ", 1},          // only digits type
        // A slash or a dash ends the day or the month.
        {"1/1/24", "01/01/24  ", 8},
        {"1-12/2024", "01/12/2024", 9},
        {"12/", "12/  /    ", 3},
        {"/", "  /  /    ", 0},
    };
    for (const Typing &c : cases) {
        dateBox();
        enter();
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown)) << c.keys;
        EXPECT_EQ(box->selStart(), c.caret) << c.keys;
        leave();
    }
    dateBox();
    enter();
    type(QStringLiteral("0000"));
    leave();
    EXPECT_EQ(dateErrors, 1) << "00/00 is no date";
    EXPECT_EQ(box->text(), QString());

    // A two-digit year is of this century unless that is still to come.
    const int next = (QDate::currentDate().year() + 1) % 100;
    const struct { QString keys, shown; } years[] = {
        {QStringLiteral("1/1/24"), QStringLiteral("01/01/2024")},
        {QStringLiteral("3/4/75"), QStringLiteral("03/04/1975")},
        {QStringLiteral("1/1/%1").arg(next, 2, 10, QLatin1Char('0')), QStringLiteral("01/01/19%1").arg(next, 2, 10, QLatin1Char('0'))},
    };
    for (const auto &y : years) {
        dateBox();
        enter();
        QTest::keyClicks(box->edit(), y.keys);
        leave();
        EXPECT_EQ(shown(), y.shown) << y.keys.toStdString();
    }
}

// A box given the focus while its window was inactive gets it for real when the window
// becomes active: it is entered (its form learns its starting value). A box that only
// had the focus taken away by another window is not entered twice.
TEST_F(Box, TheFocusFirstGivenByTheWindowBecomingActiveEntersTheBox)
{
    const auto activation = [this](QEvent::Type type) {
        QFocusEvent event(type, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(box->edit(), &event);
    };
    activation(QEvent::FocusIn);
    EXPECT_EQ(events, (QStringList{"EnterFocus", "GotFocus"}));
    events.clear();
    activation(QEvent::FocusOut);
    activation(QEvent::FocusIn);
    EXPECT_EQ(events, QStringList()) << "the window went and came back: the box never left";
    leave();
    EXPECT_EQ(events, (QStringList{"LeaveFocus", "LostFocus"}));
}

TEST_F(Box, DateKeysMoveSkipAndClearWithoutDeleting)
{
    dateBox();
    box->setText(QStringLiteral("25/12/1990"));
    enter();
    box->setSelStart(3);
    press(Qt::Key_Backspace);
    EXPECT_EQ(box->selStart(), 1) << "back over the separator";
    EXPECT_EQ(shown(), QStringLiteral("25/12/1990"));
    press(Qt::Key_Right);
    EXPECT_EQ(box->selStart(), 3);
    press(Qt::Key_Left);
    EXPECT_EQ(box->selStart(), 1);

    box->setSelStart(7);
    press(Qt::Key_Delete);
    EXPECT_EQ(shown(), QStringLiteral("25/12/    "));
    EXPECT_EQ(box->selStart(), 6);
    box->setSelStart(4);
    press(Qt::Key_Delete);
    EXPECT_EQ(shown(), QStringLiteral("25/  /    "));
    EXPECT_EQ(box->selStart(), 3);
    box->edit()->selectAll();
    press(Qt::Key_Delete);
    EXPECT_EQ(shown(), Placeholder);

    const auto clickAt = [&](int position) {
        box->setSelStart(position);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(box->edit()->viewport(), &release);
        return box->selStart();
    };
    EXPECT_EQ(clickAt(9), 0) << "a click in an empty box starts at the day";
    QTest::keyClicks(box->edit(), QStringLiteral("2512"));
    EXPECT_EQ(shown(), QStringLiteral("25/12/    "));
    EXPECT_EQ(clickAt(9), 6) << "a click past what was typed goes on from the first blank place";
    QTest::keyClicks(box->edit(), QStringLiteral("2026"));
    EXPECT_EQ(shown(), QStringLiteral("25/12/2026"));
    EXPECT_EQ(clickAt(2), 3) << "a click before a separator lands after it";
    EXPECT_EQ(clickAt(8), 8) << "a click inside a whole date stays where it is";

    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(shown(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    leave();
    EXPECT_EQ(box->text(), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
}

// An amount stays as typed while the box has the focus and is shown in the mask once it is
// left; it reads as it will be kept all the while.
TEST_F(Box, AnAmountTypedStaysAsTypedUntilTheBoxIsLeft)
{
    numberBox(QStringLiteral("#,##0.00"));
    enter();
    type(QStringLiteral("1234"));
    EXPECT_EQ(shown(), QStringLiteral("1234"));
    EXPECT_EQ(box->text(), QStringLiteral("1234,00"));
    type(QStringLiteral(",5"));
    EXPECT_EQ(shown(), QStringLiteral("1234,5"));
    leave();
    EXPECT_EQ(shown(), QStringLiteral("1.234,50"));
    EXPECT_EQ(box->text(), QStringLiteral("1234,50"));

    // Back in the box, its own grouping is no part of what is typed: a digit taken out of
    // the thousands leaves the number the operator sees.
    enter();
    box->setSelStart(5);
    press(Qt::Key_Backspace);
    leave();
    EXPECT_EQ(shown(), QStringLiteral("123,50"));
}

// An amount typed key by key or pasted is read whole when the box is left, as the operator
// writes it: the thousands point, the decimal comma, or the keypad's point as the decimal key.
// No key is refused or rewritten: a text that is not exactly one amount stays as typed, in
// red, with its reason, for the form to refuse, and Esc brings back the last value.
TEST_F(Box, AnAmountTypedOrPastedIsReadWholeWhenTheBoxIsLeftOrKeptAsTyped)
{
    const struct
    {
        const char *mask;
        const char *keys;
        const char *shown;   // once left
        const char *read;
        bool unreadable = false;
    } cases[] = {
        {"#,##0.00", "1.234,56", "1.234,56", "1234,56"},
        {"#,##0.00", "1.234", "1.234,00", "1234,00"},
        {"#,##0.00", "1.234.567", "1.234.567,00", "1234567,00"},
        {"#,##0.00", "1234.56", "1.234,56", "1234,56"},
        {"#,##0.00", "12.5", "12,50", "12,50"},
        {"#,##0.00", "1234,56", "1.234,56", "1234,56"},
        {"#,##0.00", "-0,01", "-0,01", "-0,01"},
        {"#,##0.00", "1.000.000.000", "1.000.000.000,00", "1000000000,00"},
        {"#,##0.00", "1.234.567.890,12", "1.234.567.890,12", "1234567890,12"},
        // Thirteen whole digits and two decimals, the points and comma not counted.
        {"#,##0.00", "9.999.999.999.999,99", "9.999.999.999.999,99", "9999999999999,99"},
        {"#,##0.00", "-9999999999999,99", "-9.999.999.999.999,99", "-9999999999999,99"},
        {"#,##0.00", "99.999.999.999.999,99", "99.999.999.999.999,99", "99.999.999.999.999,99", true},
        {"#,##0.00", "10000000000000", "10000000000000", "10000000000000", true},
        // Never another amount than the one typed.
        {"#,##0.00", "1,234", "1,234", "1,234", true},
        {"#,##0.00", "1234.567", "1234.567", "1234.567", true},
        {"#,##0.00", "1.2345", "1.2345", "1.2345", true},
        {"#,##0.00", "12,5,3", "12,5,3", "12,5,3", true},
        {"#,##0.00", "1,2.3", "1,2.3", "1,2.3", true},
        {"#,##0.00", "1,2,3", "1,2,3", "1,2,3", true},
        {"#,##0.00", "1-5", "1-5", "1-5", true},
        {"#,##0.00", "1e300", "1e300", "1e300", true},
        {"#,##0.00", "12..5", "12..5", "12..5", true},
        {"#,##0.00", "-", "0,00", "0,00"},
        {"#,##0", "1.234", "1.234", "1234"},
        {"#,##0", "1234,5", "1234,5", "1234,5", true},
        {"#,##0", "12.5", "12.5", "12.5", true},
    };
    for (const bool paste : {false, true}) {
        for (const auto &c : cases) {
            const QString keys = QString::fromUtf8(c.keys);
            SCOPED_TRACE(keys.toStdString() + (paste ? " pasted" : " typed"));
            box->setFormat(ITextBox::Number);
            box->setMask(QString::fromUtf8(c.mask));
            box->setMaxLength(15);
            box->setText(QStringLiteral("7"));
            const QString before = box->text();
            QStringList refusals;
            const auto connection = QObject::connect(box, &QXTextBox::Refused, [&refusals](const QString &reason) { refusals << reason; });
            enter();
            if (paste) {
                QApplication::clipboard()->setText(keys);
                QTest::keyClick(box->edit(), Qt::Key_V, Qt::ControlModifier);
            } else {
                for (const QChar k : keys)
                    QTest::keyClick(box->edit(), k.toLatin1());
            }
            EXPECT_EQ(shown(), keys) << "no key refused or rewritten";
            EXPECT_TRUE(refusals.isEmpty()) << refusals.join(QLatin1Char(' ')).toStdString();
            leave();
            EXPECT_EQ(shown(), QString::fromUtf8(c.shown));
            EXPECT_EQ(box->text(), QString::fromUtf8(c.read));
            EXPECT_EQ(!box->invalidAmount().isEmpty(), c.unreadable) << box->invalidAmount().toStdString();
            EXPECT_EQ(refusals.size(), c.unreadable ? 1 : 0) << "leaving says why";
            if (c.unreadable) {
                enter();
                EXPECT_EQ(shown(), QString::fromUtf8(c.shown)) << "kept to be put right";
                press(Qt::Key_Escape);
                leave();
                EXPECT_EQ(box->text(), before);
            }
            QObject::disconnect(connection);
        }
    }
    box->setMask(QStringLiteral("#,##0.00"));
    box->setMaxLength(12);
    box->setText(QString());
    enter();
    QTest::keyClicks(box->edit(), QStringLiteral("1234567890,123"));
    leave();
    EXPECT_EQ(box->lastRefusal(), QStringLiteral("Il campo ammette al massimo 2 decimali: «1234567890,123» ne ha 3."));
    enter();
    QTest::keyClicks(box->edit(), QStringLiteral("12.345.678.901,00"));
    leave();
    EXPECT_EQ(box->lastRefusal(), QStringLiteral("Il campo ammette al massimo 12 cifre: «12.345.678.901,00» ne ha 13."));
    enter();
    QTest::keyClicks(box->edit(), QStringLiteral("1e300"));
    leave();
    EXPECT_EQ(box->lastRefusal(), QStringLiteral("«1e300» non è un numero scritto con la virgola per i decimali (per esempio 1.234,56)."));
}

TEST_F(Box, EmptyNumberBoxBecomesZeroOnLeaving)
{
    numberBox(QString());
    enter();
    changes = 0;
    leave();
    EXPECT_EQ(shown(), QStringLiteral("0"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->text(), QStringLiteral("0"));
}

TEST_F(Box, TextBoxFiltersTheTypedCharacters)
{
    box->setMultiLine(true);
    enter();
    type(QStringLiteral("dell\"a@b:c"));
    press(Qt::Key_Return);
    type(QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("dell'abc\r\nx"));

    // In a one-line box Enter is no line break: it goes on to the window (a dialog's
    // default button).
    box->setMultiLine(false);
    box->setText(QStringLiteral("Rossi"));
    box->setSelStart(5);
    QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box->edit(), &enterKey);
    EXPECT_FALSE(enterKey.isAccepted());
    type(QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("Rossix"));

    const struct
    {
        int format;
        const char *keys;
        const char *result;
    } filters[] = {
        {ITextBox::Integer, "+-12a,3", "+-123"},
        {9, "123", ""},
    };
    for (const auto &f : filters) {
        box->setFormat(f.format);
        box->setText(QString());
        box->setSelStart(0);
        type(QString::fromUtf8(f.keys));
        EXPECT_EQ(shown(), QString::fromUtf8(f.result)) << f.format;
    }
}

// What the operator types (keys on the real box) or pastes (through the clipboard) is
// either kept as it reads, with its magnitude, or refused with a sign; never silently
// changed or dropped.
TEST_F(Box, WhatIsTypedOrPastedIsKeptAsItReadsOrRefusedVisibly)
{
    enum Way { Keys, Paste };
    const struct
    {
        int format;
        const char *mask;
        int maxLength;
        bool windows1252;
        Way way;
        const char *input;
        const char *shown;
        const char *read;
        bool refused;
        bool memo = false;
    } cases[] = {
        // Digits beyond the room.
        {ITextBox::Integer, "", 3, false, Keys, "12345", "123", "123", true},
        {ITextBox::Integer, "", 3, false, Paste, "12345", "", "", true},
        {ITextBox::Integer, "", 0, false, Paste, "12a", "", "", true},
        // Dates pasted whole.
        {ITextBox::Date, "dd/mm/yyyy", 10, false, Paste, "25/12/1990", "25/12/1990", "25121990", false},
        {ITextBox::Date, "dd/mm/yyyy", 10, false, Paste, "25121990", "25/12/1990", "25121990", false},
        {ITextBox::Date, "dd/mm/yyyy", 10, false, Paste, "Natale", "  /  /    ", "", true},
        // Control characters: never typed, never pasted; a memo keeps its line breaks.
        {ITextBox::Text, "", 0, false, Keys, "Via\x01Roma\x0B", "ViaRoma", "ViaRoma", true},
        {ITextBox::Text, "", 0, false, Paste, "Via\tRoma 1", "", "", true},
        {ITextBox::Text, "", 0, false, Paste, "Rossi\x01\x0B", "", "", true},
        {ITextBox::Text, "", 0, false, Paste, "riga uno\r\nriga due", "riga uno\r\nriga due", "riga uno\r\nriga due", false, true},
        {ITextBox::Text, "", 0, false, Paste, "riga uno\r\nriga due", "riga uno riga due", "riga uno riga due", true},
        {ITextBox::Text, "", 0, false, Paste, "a@b", "", "", true},
        {ITextBox::Text, "", 0, false, Paste, "l\"ente", "l'ente", "l'ente", false},
        // Lengths: typing stops at the room, a longer paste is cut; both with a sign.
        {ITextBox::Text, "", 5, false, Keys, "Bianchi", "Bianc", "Bianc", true},
        {ITextBox::Text, "", 5, false, Paste, "Bianchi", "Bianc", "Bianc", true},
        {ITextBox::Text, "", 5, false, Paste, "Rossi", "Rossi", "Rossi", false},
        // Texts bound for a Windows-1252 file.
        {ITextBox::Text, "", 0, true, Keys, "Città €", "Città €", "Città €", false},
        {ITextBox::Text, "", 0, true, Keys, "Aθ", "A", "A", true},
        {ITextBox::Text, "", 0, true, Paste, "Ελληνική Αρχή / Москва", "", "", true},
        {ITextBox::Text, "", 0, false, Paste, "Москва", "Москва", "Москва", false},
        {ITextBox::Text, "", 0, false, Keys, "ok \U0001F600", "ok \U0001F600", "ok \U0001F600", false},
        // Characters that turn the direction of the text, typed or pasted, in a line or a memo.
        {ITextBox::Text, "", 0, false, Paste, "Rossi\u202Eissor", "", "", true},
        {ITextBox::Text, "", 0, false, Paste, "riga\r\n\u2066uno\u2069", "", "", true, true},
        {ITextBox::Text, "", 0, false, Keys, "a\u200Fb\u202Ac", "abc", "abc", true},
    };
    for (const auto &c : cases) {
        const QString input = QString::fromUtf8(c.input);
        SCOPED_TRACE(input.toStdString());
        box->setMultiLine(c.memo);
        box->setFormat(c.format);
        box->setMask(QString::fromUtf8(c.mask));
        box->setMaxLength(c.maxLength);
        box->setWindows1252(c.windows1252);
        box->setText(QString());
        QStringList refusals;
        const auto connection = QObject::connect(box, &QXTextBox::Refused, [&refusals](const QString &reason) { refusals << reason; });
        enter();
        box->edit()->selectAll();
        if (c.way == Keys) {
            // The keys as a keyboard sends them: what it has no key for comes as its text.
            for (const char32_t k : input.toUcs4())
                if (k >= 0x20 && k < 0x7F)
                    QTest::keyClick(box->edit(), static_cast<char>(k));
                else
                    QTest::sendKeyEvent(QTest::Click, box->edit(), Qt::Key_unknown, QString::fromUcs4(&k, 1), Qt::NoModifier);
        } else {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(box->edit(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown));
        EXPECT_EQ(!refusals.isEmpty(), c.refused) << refusals.join(QLatin1Char(' ')).toStdString();
        leave();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.read));
        QObject::disconnect(connection);
    }
}

// What reaches a box another way than typing (a value read back, a proposal, an import,
// a paste) keeps its size and reads as the records and the validators read it; a minus
// typed over a selection replaces it; a one-line box holds no line break, a memo does.
TEST_F(Box, AssignedOrPastedValuesKeepTheirSizeAndOneLineBoxesHoldNoBreak)
{
    enum Way { Code, Paste, Keys };
    const struct
    {
        int format;
        bool memo;
        const char *before;
        Way way;
        const char *input;
        const char *shown;
        const char *read;
        bool sign;
    } cases[] = {
        {ITextBox::Number, false, "", Code, "1234.56", "1.234,56", "1234,56", false},
        {ITextBox::Number, false, "", Code, "1.234,56", "1.234,56", "1234,56", false},
        {ITextBox::Number, false, "", Code, "1E308", "1E308", "1E308", true},
        {ITextBox::Number, false, "", Code, "-500", "-500,00", "-500,00", false},
        {ITextBox::Number, false, "15000", Paste, "-500", "-500", "-500,00", false},
        {ITextBox::Number, false, "15000", Keys, "-500", "-500", "-500,00", false},
        {ITextBox::Number, false, "15000", Keys, ",5", ",5", "0,50", false},
        {ITextBox::Text, false, "", Code, "Perizia\r\ndi stima", "Perizia di stima", "Perizia di stima", false},
        {ITextBox::Text, false, "Rossi", Paste, "Bianchi\r\n", "Bianchi", "Bianchi", false},
        {ITextBox::Text, false, "", Paste, "Perizia\r\ndi stima", "Perizia di stima", "Perizia di stima", true},
        {ITextBox::Text, true, "", Code, "Via Roma 1\r\nMilano", "Via Roma 1\r\nMilano", "Via Roma 1\r\nMilano", false},
        {ITextBox::Text, true, "", Paste, "Via Roma 1\r\nMilano", "Via Roma 1\r\nMilano", "Via Roma 1\r\nMilano", false},
        // The line and paragraph separators of a word processor or a web page, and next line,
        // are line breaks too: joined in a one-line box, kept in a memo.
        {ITextBox::Text, false, "", Code, "Perizia\u2028di stima", "Perizia di stima", "Perizia di stima", false},
        {ITextBox::Text, false, "", Paste, "Rossi\u2029Bianchi", "Rossi Bianchi", "Rossi Bianchi", true},
        {ITextBox::Text, false, "", Paste, "Perizia\u2028", "Perizia", "Perizia", false},
        {ITextBox::Text, false, "", Code, "Via Roma\u0085Milano", "Via Roma Milano", "Via Roma Milano", false},
        {ITextBox::Text, true, "", Paste, "riga uno\u2028riga due", "riga uno\r\nriga due", "riga uno\r\nriga due", false},
        {ITextBox::Text, true, "", Code, "riga uno\u0085riga due", "riga uno\r\nriga due", "riga uno\r\nriga due", false},
        {ITextBox::Text, false, "", Keys, "a\u2028b", "ab", "ab", false},
        // A control character sent as a character (a key helper typing a tab) is refused
        // where it is typed.
        {ITextBox::Text, false, "Rossi", Keys, "\t", "Rossi", "Rossi", true},
        {ITextBox::Text, false, "", Keys, "Via\u0085Roma\u009B", "ViaRoma", "ViaRoma", true},
        // Text already stored is shown and kept as it is, whatever it holds.
        {ITextBox::Text, false, "", Code, "Rossi\u202Eissor", "Rossi\u202Eissor", "Rossi\u202Eissor", false},
    };
    for (const auto &c : cases) {
        const QString input = QString::fromUtf8(c.input);
        SCOPED_TRACE(input.toStdString());
        box->setMultiLine(c.memo);
        box->setFormat(c.format);
        box->setMask(c.format == ITextBox::Number ? QStringLiteral("#,##0.00") : QString());
        box->setMaxLength(c.format == ITextBox::Number ? 15 : 0);
        box->setText(QString::fromUtf8(c.before));
        QStringList signs;
        const auto connection = QObject::connect(box, &QXTextBox::Refused, [&signs](const QString &reason) { signs << reason; });
        if (c.way == Code) {
            box->setText(input);
        } else {
            enter();   // all of it selected
            if (c.way == Paste) {
                QApplication::clipboard()->setText(input);
                QTest::keyClick(box->edit(), Qt::Key_V, Qt::ControlModifier);
            } else {
                type(input);
            }
        }
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown));
        EXPECT_EQ(!signs.isEmpty(), c.sign) << signs.join(QLatin1Char(' ')).toStdString();
        leave();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.read));
        if (c.format == ITextBox::Number && c.way == Code) {
            // One reading: the box's value is the number the record reads in the text.
            double given = 0, kept = 0;
            EXPECT_EQ(LocaleNumber::read(input, &given), LocaleNumber::read(box->text(), &kept));
            EXPECT_EQ(given, kept);
        }
        QObject::disconnect(connection);
    }
    EXPECT_EQ(LocaleNumber::tooLargeRefusal(QStringLiteral("1E308")),
              QStringLiteral("«1E308» è fuori dall'intervallo ammesso: un importo ha al massimo 13 cifre intere e 2 decimali."));
}

TEST_F(Box, LockedBoxRefusesEveryKeyButStillReportsThem)
{
    box->setText(QStringLiteral("fisso"));
    box->setLocked(true);
    enter();
    type(QStringLiteral("abc"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Escape);
    press(Qt::Key_F3);
    EXPECT_EQ(shown(), QStringLiteral("fisso"));
    EXPECT_TRUE(keyDowns.contains(114)) << "F3 still reaches the form";
}

TEST_F(Box, EscPutsBackTheValueOfTheLastLeaving)
{
    dateBox();
    box->setText(QStringLiteral("01/02/2020"));
    enter();
    press(Qt::Key_Escape);
    EXPECT_EQ(shown(), QStringLiteral("01/02/2020")) << "the value the box was given stays";
    type(QStringLiteral("15"));
    press(Qt::Key_Escape);
    EXPECT_EQ(shown(), QStringLiteral("01/02/2020")) << "what was typed is undone";
    leave();

    box->setText(QStringLiteral("01/02/2020"));
    enter();
    leave();
    enter();
    type(QStringLiteral("15"));
    EXPECT_EQ(shown(), QStringLiteral("15/  /    ")) << "typed over the whole date, a new one begins";
    press(Qt::Key_Escape);
    EXPECT_EQ(shown(), QStringLiteral("01/02/2020"));
    leave();
    EXPECT_EQ(box->text(), QStringLiteral("01022020"));
}

TEST_F(Box, FocusCycleColoursCommitsAndRaisesItsEvents)
{
    box->setFillColor(0x00FFFF);
    box->setBackColor(0xFFFFFF);
    box->setText(QStringLiteral("Rossi"));
    enter();
    EXPECT_EQ(box->edit()->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(box->selLength(), 5) << "the whole text selected";
    type(QStringLiteral("Bianchi"));
    leave();
    EXPECT_EQ(box->edit()->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(box->text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(events, (QStringList{"EnterFocus", "GotFocus", "LeaveFocus", "LostFocus"}));

    // A refused validation keeps the value uncommitted and raises no leaving.
    events.clear();
    QObject::connect(box, &QXTextBox::Validate, [](bool &cancel) { cancel = true; });
    enter();
    leave();
    EXPECT_EQ(events, (QStringList{"EnterFocus", "GotFocus"}));
}

TEST_F(Box, ChangeIsRaisedOnceAndUntypedChangesAreUndone)
{
    box->setText(QStringLiteral("uno"));
    EXPECT_EQ(changes, 1);

    // A paste with the mouse before any key: taken back.
    changes = 0;
    box->edit()->insertPlainText(QStringLiteral("X"));
    EXPECT_EQ(shown(), QStringLiteral("uno"));
    EXPECT_EQ(changes, 1);
}

TEST_F(Box, HomeAndEndRaiseNoKeyDownConsumedKeysRaiseZero)
{
    dateBox();
    enter();
    press(Qt::Key_Home);
    press(Qt::Key_End);
    press(Qt::Key_Right);
    press(Qt::Key_F3);
    EXPECT_EQ(keyDowns, (QList<int>{0, 114}));
    box->setText(QStringLiteral("abcdef"));
    box->setFormat(ITextBox::Text);
    box->setSelStart(3);
    press(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(box->selStart(), 0);
    EXPECT_EQ(box->selLength(), 3);
}

TEST_F(Box, TypingLimitAndPasswordMask)
{
    box->setMaxLength(3);
    enter();
    type(QStringLiteral("abcd"));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    box->setText(QStringLiteral("abcdef"));
    EXPECT_EQ(box->text(), QStringLiteral("abcdef")) << "the box's own text is not limited";

    box->setPasswordChar(QStringLiteral("*"));
    box->setText(QStringLiteral("segreta"));
    QApplication::clipboard()->setText(QStringLiteral("vuoto"));
    box->edit()->selectAll();
    box->edit()->copy();
    EXPECT_NE(QApplication::clipboard()->text(), QStringLiteral("segreta")) << "a password is never copied";
}

TEST_F(Box, DesignPropertiesRoundTrip)
{
    box->ReadProperties({{QStringLiteral("Formato"), 3},
                         {QStringLiteral("Mask"), QStringLiteral("#,##0")},
                         {QStringLiteral("Text"), QStringLiteral("0")},
                         {QStringLiteral("MaxLength"), QStringLiteral("quindici")},
                         {QStringLiteral("ExcludedChars"), QString()}});
    EXPECT_EQ(box->format(), ITextBox::Number);
    EXPECT_EQ(box->maxLength(), 0) << "a property that cannot be read is skipped";
    EXPECT_EQ(box->excludedChars(), QString());
    const QVariantMap bag = box->WriteProperties();
    EXPECT_EQ(bag.value(QStringLiteral("Formato")).toInt(), 3);
    EXPECT_EQ(bag.value(QStringLiteral("Mask")).toString(), QStringLiteral("#,##0"));

    QXTextBox text;
    EXPECT_FALSE(text.WriteProperties().contains(QStringLiteral("Formato"))) << "the text format is the default";
    EXPECT_EQ(text.metaObject()->classInfo(text.metaObject()->indexOfClassInfo("TypeName")).value(),
              QByteArray("QXTextBox"));
}

// A box destroyed while it has the focus (alone, or with its window, shown or just
// hidden as a finished request leaves it): the focus leaves the edit while the box is
// destroyed, and the box must neither run nor raise anything then.
TEST(BoxLifetime, ABoxDestroyedWithTheFocusRaisesNothing)
{
    enum Way { BoxAlone, ShownDialog, HiddenDialog, LaterDialog };
    for (const Way way : {BoxAlone, ShownDialog, HiddenDialog, LaterDialog}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto *dialog = new QDialog;
        auto *first = new QXTextBox(dialog);
        auto *date = new QXTextBox(dialog);
        date->setFormat(ITextBox::Date);
        date->setMask(QStringLiteral("dd/mm/yyyy"));
        date->move(0, 30);
        QStringList raised;
        for (QXTextBox *box : {first, date}) {
            QObject::connect(box, &QXTextBox::Validate, [&raised](bool &) { raised << QStringLiteral("Validate"); });
            QObject::connect(box, &QXTextBox::LostFocus, [&raised] { raised << QStringLiteral("LostFocus"); });
            QObject::connect(box, &QXTextBox::DateError, [&raised] { raised << QStringLiteral("DateError"); });
        }
        dialog->show();
        dialog->activateWindow();
        date->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(date->edit()->hasFocus());
        UserInput::type(date->edit(), QStringLiteral("3102"));
        raised.clear();
        switch (way) {
        case BoxAlone:
            delete date;
            break;
        case ShownDialog:
            delete dialog;
            dialog = nullptr;
            break;
        case HiddenDialog:
            dialog->hide();
            delete dialog;
            dialog = nullptr;
            break;
        case LaterDialog:
            dialog->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialog = nullptr;
            break;
        }
        EXPECT_TRUE(raised.isEmpty()) << raised.join(QLatin1Char(' ')).toStdString();
        delete dialog;
    }
}

} // namespace

namespace {

// A box entered by a real click: a number, amount or date shows what typing replaces; a text
// box is typed where clicked, unless the form gave it its text on this entry (a proposal).
TEST(BoxClick, TheClickThatEntersABoxReplacesWhatItShowsOrWasProposed)
{
    QWidget window;
    window.resize(400, 200);
    auto *amount = new QXTextBox(&window);
    amount->setFormat(ITextBox::Number);
    amount->setMask(QStringLiteral("#,##0.00"));
    amount->setMaxLength(15);
    amount->setText(QStringLiteral("0"));
    auto *date = new QXTextBox(&window);
    date->setFormat(ITextBox::Date);
    date->setMask(QStringLiteral("dd/mm/yyyy"));
    date->setText(QStringLiteral("01012023"));
    auto *name = new QXTextBox(&window);
    name->setText(QStringLiteral("Rossi"));
    auto *proposed = new QXTextBox(&window);
    QObject::connect(proposed, &QXTextBox::GotFocus, proposed, [proposed] {
        if (proposed->text().isEmpty())
            proposed->setText(QStringLiteral("Via Milano 5"));
    });
    int y = 0;
    for (QXTextBox *box : {amount, date, name, proposed}) {
        box->setGeometry(10, y += 40, 200, 30);
        box->edit()->setFocusPolicy(Qt::StrongFocus);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto click = [](QXTextBox *box, int x = 5) {
        QTest::mouseClick(box->edit()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    };

    click(amount);
    ASSERT_TRUE(amount->edit()->hasFocus()) << "focus given by the click";
    QTest::keyClicks(amount->edit(), QStringLiteral("1500"));
    click(date);
    EXPECT_EQ(amount->text(), QStringLiteral("1500,00"));
    QTest::keyClicks(date->edit(), QStringLiteral("2/3/24"));
    click(name, 1);
    EXPECT_EQ(date->text(), QStringLiteral("02032024"));
    QTest::keyClicks(name->edit(), QStringLiteral("x"));
    EXPECT_EQ(name->text(), QStringLiteral("xRossi")) << "a text box types where clicked";
    click(proposed);
    QTest::keyClicks(proposed->edit(), QStringLiteral("Via Milano 5"));
    click(amount);
    EXPECT_EQ(proposed->text(), QStringLiteral("Via Milano 5")) << "the proposal is typed over, not doubled";

    // A second click places the cursor.
    EXPECT_EQ(amount->edit()->textCursor().selectedText(), QStringLiteral("1.500,00"));
    click(amount, 150);
    EXPECT_FALSE(amount->edit()->textCursor().hasSelection());
    // Entered by Tab, the same.
    QTest::keyClick(amount->edit(), Qt::Key_Tab);
    ASSERT_TRUE(date->edit()->hasFocus());
    QTest::keyClicks(date->edit(), QStringLiteral("05062024"));
    QTest::keyClick(date->edit(), Qt::Key_Tab);
    EXPECT_EQ(date->text(), QStringLiteral("05062024"));
}

} // namespace
