#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(ClickButtons, SettingFromCodeClicksAsTheOperatorWould)
{
    QWidget group;
    OptionButton first(QStringLiteral("Maschile"), &group), second(QStringLiteral("Femminile"), &group);
    QStringList clicks;
    QObject::connect(&first, &OptionButton::Click, [&] { clicks << QStringLiteral("M"); });
    QObject::connect(&second, &OptionButton::Click, [&] { clicks << QStringLiteral("F"); });

    first.setValue(true);
    second.setChecked(true);   // Qt's own setter too
    first.setValue(true);
    first.setValue(true);      // already selected: no change, no click
    EXPECT_EQ(clicks, (QStringList{"M", "F", "M"}));
    EXPECT_FALSE(second.value()) << "one option of a group at a time";

    first.setValue(false);
    EXPECT_FALSE(first.value()) << "the program may leave a group with no option";
    EXPECT_FALSE(second.value());
    EXPECT_EQ(clicks.size(), 3) << "clearing an option is no click";

    CheckBox box(QStringLiteral("Ditta individuale"));
    int boxClicks = 0;
    QObject::connect(&box, &CheckBox::Click, [&] { ++boxClicks; });
    box.setValue(true);
    box.setValue(true);
    box.setValue(false);
    EXPECT_EQ(boxClicks, 2) << "every change of value, none without one";
}
