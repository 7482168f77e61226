#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

// The test programs start as the program does: Qt's own texts and the numbers in Italian.
TEST(Language, QtsOwnButtonsAndTheNumbersAreItalian)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sì"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annulla"));
    EXPECT_EQ(QLocale().toString(1200.5, 'f', 2), QStringLiteral("1.200,50"));
}
