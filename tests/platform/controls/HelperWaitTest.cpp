#include "platform/controls/QtInteraction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget *helperWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("AttesaProgramma") && widget->isVisible())
            return widget;
    return nullptr;
}

// "Annulla" and Esc only tell the wait; the window stays until the helper has been ended.
TEST(HelperWait, TheWindowTellsTheWaitThatAnnullaWasPressed)
{
    enum Press { Button, Escape };
    for (const Press press : {Button, Escape}) {
        QtInteraction ui;
        const QString text = QStringLiteral("Esecuzione del programma qxprintertopdf.exe in corso...");
        EXPECT_FALSE(ui.showHelperWait(text, 1000, 300000)) << press;
        QWidget *window = helperWindow();
        ASSERT_NE(window, nullptr) << press;
        EXPECT_TRUE(window->isModal());
        auto *annulla = window->findChild<QPushButton *>(QStringLiteral("cmdAnnulla"));
        ASSERT_NE(annulla, nullptr);
        EXPECT_EQ(annulla->text(), QStringLiteral("Annulla"));
        EXPECT_FALSE(ui.showHelperWait(text, 1050, 300000)) << "nothing pressed yet";
        if (press == Button) {
            annulla->click();
        } else {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window, &esc);
        }
        EXPECT_TRUE(ui.showHelperWait(text, 1100, 300000)) << press;
        EXPECT_EQ(helperWindow(), window) << press;
        ui.helperWaitEnded();
        EXPECT_EQ(helperWindow(), nullptr) << press;
    }
}

} // namespace
