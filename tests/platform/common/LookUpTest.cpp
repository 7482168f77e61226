/*
 * Exercises a look-up tied to a text box: text typed in the box is matched to a table row when the
 * box is left, and a key set from code brings up the text of its row. The look-up's columns then
 * hold that row, and the form's own handlers read them. Rows can also be chosen in a zoom window,
 * which the tests run by script in place of an operator. The order of events matters throughout:
 * the row must be in place before lostFocus, Validated or AfterRaiseZoom reaches the form.
 */
#include "platform/common/CommonApplication.h"
#include "platform/common/LookUp.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/ZoomWindow.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestTextBox.h"
#include "tests/support/UserInput.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Gives the first column of the first row, or an empty value when there is no row. Expected keys
// are read this way, so the tests do not depend on fixed ids.
KvValue scalar(const QString &sql)
{
    auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(sql);
    return rows->eof() ? KvValue() : rows->fields().item(0).value();
}

// The residence section of a client form: the town box with its look-up, and the
// form's own handler of the box's focus loss, which reads the look-up's row.
class ResidenceForm
{
public:
    ResidenceForm()
    {
        form.setObjectName(QStringLiteral("AnagraficaPF_f"));
        town->setTextBox(&townBox);
        town->setLabel(&townLabel);
        town->setName(QStringLiteral("Comune Residenza"));
        town->setTableName(QStringLiteral("lckComuni"));
        town->setDisplayField(QStringLiteral("Descrizione"));
        // The braced list has no declared type, so every tuple must deduce to the same one: const
        // char *, int, bool. Only IDComune is the key.
        for (const auto &[name, width, key] : {std::tuple{"IDComune", -1, true}, std::tuple{"Descrizione", 4000, false},
                                               std::tuple{"CAP", 1500, false}, std::tuple{"SiglaProvincia", 1500, false}}) {
            DataField &column = town->columns().Add(QString::fromLatin1(name));
            column.setWidth(width);
            column.setKey(key);
        }
        QObject::connect(town.get(), &LookUp::Validated, [this] { ++validated; });
        QObject::connect(town.get(), &LookUp::AfterRaiseZoom, [this] { ++picked; });
        // The box's focus loss is recorded as a form would see it. The two values are right only
        // if the look-up has already matched the text when this handler runs.
        QObject::connect(&townBox, &TestTextBox::lostFocus, [this] {
            provinceAtLeave = town->columns().item(QStringLiteral("siglaprovincia")).value().toString();
            keyAtLeave = town->value();
        });
    }

    // The form comes first because the box and label are its children and must be destroyed before
    // it. The look-up comes after both and so goes before the controls it is tied to.
    QWidget form;
    TestTextBox townBox{QStringLiteral("QXComuneResidenza"), &form};
    QLabel townLabel{QStringLiteral("Comune"), &form};
    std::shared_ptr<LookUp> town = std::make_shared<LookUp>();
    int validated = 0, picked = 0;
    QString provinceAtLeave;
    KvValue keyAtLeave;
};

// While it lives, every zoom window runs the given actions instead of waiting for an operator, and
// shown counts the openings. The runner is global and captures this, so the object must stay where
// it was built, and the destructor has to take the runner away again.
class ScriptedZoom
{
public:
    explicit ScriptedZoom(std::function<void(ZoomWindow &)> actions)
    {
        ZoomWindow::setRunner([actions = std::move(actions), this](ZoomWindow &window) {
            ++shown;
            // The window is shown and its pending events are handled before the actions send it
            // any keys.
            window.show();
            QCoreApplication::processEvents();
            actions(window);
        });
    }
    ~ScriptedZoom() { ZoomWindow::setRunner({}); }
    int shown = 0;
};

class TownLookUp : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { firm = new FirmDatabase; }
    static void TearDownTestSuite()
    {
        delete firm;
        firm = nullptr;
    }
    static FirmDatabase *firm;
    ResidenceForm entry;
};
FirmDatabase *TownLookUp::firm = nullptr;

TEST_F(TownLookUp, TypedTextIsMatchedBeforeTheFormSeesTheFocusLoss)
{
    struct Case { QString typed; QString province; QString shown; };
    // Matching ignores outer blanks and case, accented letters included: "AGLIÈ" finds Agliè. The
    // box keeps the text exactly as typed, even after a match.
    const Case cases[] = {
        {QStringLiteral("  roma "), QStringLiteral("RM"), QStringLiteral("  roma ")},
        {QStringLiteral("AGLIÈ"), QStringLiteral("TO"), QStringLiteral("AGLIÈ")},
        {QStringLiteral("Atlantide"), QString(), QStringLiteral("Atlantide")},   // no row; the text stays
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        entry.townBox.setText(c.typed);
        entry.townBox.leave();
        EXPECT_EQ(entry.provinceAtLeave, c.province) << qPrintable(c.typed);
        EXPECT_EQ(entry.town->hasRow(), !c.province.isEmpty()) << qPrintable(c.typed);
        EXPECT_EQ(entry.townBox.text(), c.shown);
    }
    EXPECT_EQ(entry.keyAtLeave.isEmpty(), true);
    // One Validated for each of the two texts that found a row; the unknown and the empty text
    // raise none.
    EXPECT_EQ(entry.validated, 2);
    entry.townBox.setText(QStringLiteral("roma"));
    entry.townBox.leave();
    // Several rows are called Roma, and typed text takes the one with the lowest key.
    EXPECT_EQ(entry.keyAtLeave.toLongLong(), scalar(QStringLiteral("SELECT min(IDComune) FROM lckComuni WHERE Descrizione = 'Roma'")).toLongLong());
}

TEST_F(TownLookUp, ValueSetShowsItsRowAndKeepsItAmongRowsOfTheSameText)
{
    // The highest key is chosen on purpose: matching by text would give the lowest, so a row lost
    // on the way shows up at once.
    const KvValue lastRome = scalar(QStringLiteral("SELECT max(IDComune) FROM lckComuni WHERE Descrizione = 'Roma'"));
    entry.town->setValue(lastRome);
    EXPECT_EQ(entry.townBox.text(), QStringLiteral("Roma"));
    EXPECT_EQ(entry.validated, 1);
    EXPECT_EQ(entry.town->columns().item(QStringLiteral("CAP")).value().toString(), QStringLiteral("00199"));
    entry.townBox.leave();   // passing through the box keeps the row it shows
    EXPECT_EQ(entry.keyAtLeave.toLongLong(), lastRome.toLongLong());
    // Setting the look-up to its own value must find the same row again.
    entry.town->setValue(entry.town->value());
    EXPECT_EQ(entry.town->value().toLongLong(), lastRome.toLongLong());

    // A key without a row, an empty value and a blank text all clear the box, the row and the
    // columns, so nothing of the former town stays behind.
    for (const KvValue &missing : {KvValue(987654), KvValue(), KvValue(QStringLiteral("  "))}) {
        entry.town->setValue(missing);
        EXPECT_EQ(entry.townBox.text(), QString());
        EXPECT_FALSE(entry.town->hasRow());
        EXPECT_TRUE(entry.town->columns().item(QStringLiteral("CAP")).value().isEmpty());
    }
    EXPECT_EQ(entry.validated, 3);   // the two values set and the box left; never for a missing row

    // A text key matches without regard to case.
    LookUp province;
    TestTextBox provinceBox(QStringLiteral("QXProvinciaResidenza"), &entry.form);
    province.setTextBox(&provinceBox);
    province.setTableName(QStringLiteral("lckProvince"));
    province.setDisplayField(QStringLiteral("NomeProvincia"));
    province.columns().Add(QStringLiteral("SiglaProvincia")).setKey(true);
    province.setValue(QStringLiteral("rm"));
    EXPECT_EQ(provinceBox.text(), QStringLiteral("Roma"));
    // The value is the key as stored in the row, not as it was passed in.
    EXPECT_EQ(province.value().toString(), QStringLiteral("RM"));
}

TEST_F(TownLookUp, FilterAndOwnSelectLimitTheRows)
{
    LookUp legalForm;
    TestTextBox box(QStringLiteral("QXNaturaGiuridica"), &entry.form);
    legalForm.setTextBox(&box);
    legalForm.setTableName(QStringLiteral("lckNaturaGiuridica"));
    legalForm.setDisplayField(QStringLiteral("SpecieGiuridica"));
    legalForm.columns().Add(QStringLiteral("IDNaturaGiuridica")).setKey(true);
    // The filter is joined to the match on the text: "DI" is shut out by it, while "srl" passes
    // and gives key 30.
    legalForm.setFilter(QStringLiteral(" SpecieGiuridica <> '' and SpecieGiuridica <> 'DI'"));
    for (const auto &[typed, found] : {std::pair{"DI", false}, std::pair{"srl", true}}) {
        box.setText(QString::fromLatin1(typed));
        box.leave();
        EXPECT_EQ(legalForm.hasRow(), found) << typed;
    }
    EXPECT_EQ(legalForm.value().toInt(), 30);

    // With a select of its own the look-up searches only those rows. Roma is outside the province
    // MI and is not found, Rho is inside it.
    entry.town->setSqlText(QStringLiteral("SELECT * FROM lckComuni WHERE SiglaProvincia = 'MI'"));
    entry.townBox.setText(QStringLiteral("Roma"));
    entry.townBox.leave();
    EXPECT_FALSE(entry.town->hasRow());
    entry.townBox.setText(QStringLiteral("Rho"));
    entry.townBox.leave();
    EXPECT_EQ(entry.provinceAtLeave, QStringLiteral("MI"));
}

TEST_F(TownLookUp, ZoomPicksARowWhereverItOpens)
{
    // Types the start of a name and confirms with Return. The same script serves all three
    // openings below.
    ScriptedZoom zoom([](ZoomWindow &window) {
        UserInput::type(window.searchBox(), QStringLiteral("Agli"));
        UserInput::press(window.searchBox(), Qt::Key_Return);
    });
    QString provinceAfterPick;
    // Reads the column inside the event, which shows that the picked row is already loaded when
    // the event is raised.
    QObject::connect(entry.town.get(), &LookUp::AfterRaiseZoom,
                     [&] { provinceAfterPick = entry.town->columns().item(QStringLiteral("SiglaProvincia")).value().toString(); });
    UserInput::press(&entry.townBox, Qt::Key_F3);
    EXPECT_EQ(zoom.shown, 1);
    EXPECT_EQ(entry.townBox.text(), QStringLiteral("Agliè"));
    EXPECT_EQ(provinceAfterPick, QStringLiteral("TO"));
    EXPECT_EQ(entry.picked, 1);
    EXPECT_EQ(entry.validated, 1);

    entry.townBox.hide();   // the label opens the list even while the box is hidden
    UserInput::click(&entry.townLabel);
    // F4 opens the list just as F3 does, so the count goes from 1 to 3 with the click on the
    // label.
    UserInput::press(&entry.townBox, Qt::Key_F4);
    EXPECT_EQ(zoom.shown, 3);
    EXPECT_EQ(entry.picked, 3);

    bool cancelled = false;
    // One assignment sets both the flag of the event and the local one, which proves that the
    // handler ran. The count stays at 3 because the window is not opened.
    QObject::connect(entry.town.get(), &LookUp::BeforeRaiseZoom, [&](bool &cancel) { cancel = cancelled = true; });
    entry.town->Zoom();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(zoom.shown, 3);
}

TEST_F(TownLookUp, ZoomClosedWithoutAPickChangesNothing)
{
    ScriptedZoom zoom([](ZoomWindow &window) { window.reject(); });
    // Starts from a chosen row, since only then can a rejected window be seen to keep key and
    // text.
    entry.town->setValue(scalar(QStringLiteral("SELECT min(IDComune) FROM lckComuni WHERE Descrizione = 'Rho'")));
    const KvValue before = entry.town->value();
    entry.town->Zoom();
    EXPECT_EQ(zoom.shown, 1);
    EXPECT_EQ(entry.picked, 0);
    EXPECT_EQ(entry.town->value().toLongLong(), before.toLongLong());
    EXPECT_EQ(entry.townBox.text(), QStringLiteral("Rho"));
}

TEST_F(TownLookUp, AutoCompleteTakesTheFirstRowBeginningWithTheText)
{
    SettingsCollection settings;
    settings.Add(QStringLiteral("AutoComplete")).setValue(true);
    SettingsEnvironment &environment = CommonApplication::instance().environment();
    // The environment keeps a pointer to settings, a local object, so the previous collection is
    // put back before this one goes out of scope.
    SettingsCollection *previous = environment.settings();
    environment.setSettings(&settings);
    entry.townBox.setText(QStringLiteral("agli"));
    entry.townBox.leave();
    environment.setSettings(previous);
    EXPECT_EQ(entry.townBox.text(), QStringLiteral("Agliè"));
    EXPECT_EQ(entry.provinceAtLeave, QStringLiteral("TO"));

    // The same text without the setting: "agli" is no full name, so no row is taken.
    entry.townBox.setText(QStringLiteral("agli"));
    entry.townBox.leave();
    EXPECT_FALSE(entry.town->hasRow());
}

TEST_F(TownLookUp, FindTakesTheRowOfTheColumnsSet)
{
    entry.townBox.setText(QStringLiteral("scritto a mano"));
    // Find() searches by the values of the columns and ignores the box. The postal code 20017
    // leads to Rho, yet the text stays and Validated is not raised.
    entry.town->columns().item(QStringLiteral("CAP")).setValue(QStringLiteral("20017"));
    ASSERT_TRUE(entry.town->Find());
    EXPECT_EQ(entry.town->columns().item(QStringLiteral("Descrizione")).value().toString(), QStringLiteral("Rho"));
    EXPECT_EQ(entry.townBox.text(), QStringLiteral("scritto a mano"));
    EXPECT_EQ(entry.validated, 0);
    // The columns still hold the row of Rho. With the province changed to RM they describe no
    // existing row, so Find() fails and the former row is dropped.
    entry.town->columns().item(QStringLiteral("SiglaProvincia")).setValue(QStringLiteral("RM"));
    EXPECT_FALSE(entry.town->Find());
    EXPECT_FALSE(entry.town->hasRow());
}

// Text that matches no code is told when the box is left, in the words of its label; a
// free-text look-up, a match and a focus lost to another window say nothing.
TEST_F(TownLookUp, UnmatchedTextIsToldWhenTheBoxIsLeft)
{
    auto operatorView = ScriptedInteraction::install();
    // The mark "(*)" and the colon are left out when the label is quoted in the message.
    entry.townLabel.setText(QStringLiteral("Comune di residenza (*):"));
    entry.townBox.setText(QStringLiteral("Atlantide"));
    entry.townBox.leave();
    EXPECT_TRUE(operatorView->messages().isEmpty()) << "a form not shown (or closing) is not being left";
    entry.form.show();
    entry.townBox.leave();
    const QString told = QStringLiteral("Il valore «Atlantide» di Comune di residenza non è tra i codici: premere F3 per sceglierlo.");
    ASSERT_EQ(operatorView->messages(), QStringList{told});
    EXPECT_EQ(entry.town->unmatchedMessage(), told);
    EXPECT_EQ(entry.townBox.text(), QStringLiteral("Atlantide")) << "the text stays for the operator to mend";

    // The text is still the unknown one, so only the reason of the focus loss, another window
    // taking over, keeps this silent.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&entry.townBox, &away);
    entry.townBox.setText(QStringLiteral("Roma"));
    entry.townBox.leave();
    entry.town->setFreeText(true);
    entry.townBox.setText(QStringLiteral("Atlantide"));
    entry.townBox.leave();
    entry.town->setFreeText(false);
    // "Atlantide" is an error again once free text is off, and the hidden form alone prevents a
    // second message.
    entry.form.hide();
    entry.townBox.leave();
    EXPECT_EQ(operatorView->messages().size(), 1);
}

// The form is never shown here, yet the error appears: staying silent on a hidden form applies to
// unmatched text, not to a source that cannot be read.
TEST_F(TownLookUp, BrokenSourceIsShownWhenTheBoxIsLeft)
{
    auto operatorView = ScriptedInteraction::install();
    entry.town->setTableName(QStringLiteral("lckInesistente"));
    entry.townBox.setText(QStringLiteral("Roma"));
    entry.townBox.leave();
    EXPECT_FALSE(entry.town->hasRow());
    ASSERT_EQ(operatorView->shown().size(), 1);
    EXPECT_EQ(operatorView->shown().first().kind, QStringLiteral("errors"));
    EXPECT_TRUE(operatorView->shown().first().text.contains(QStringLiteral("lckInesistente")))
        << qPrintable(operatorView->shown().first().text);
}

} // namespace
