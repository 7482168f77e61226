#include "platform/controls/ResizeControl.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A form of 400 x 300 with a title strip (a picture box holding a label), a list and a
// button bar docked at the bottom.
class ResizeControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(400, 300);
        title = new QLabel(&form);
        title->setGeometry(0, 0, 400, 40);
        caption = new QLabel(QStringLiteral("Titolo"), title);
        caption->setGeometry(100, 10, 200, 20);
        QFont font = caption->font();
        font.setPointSizeF(8);
        caption->setFont(font);
        list = new QTableView(&form);
        list->setGeometry(20, 50, 360, 190);
        bar = new QFrame(&form);
        bar->setProperty("Tag", QStringLiteral("Ex_All"));
        bar->setGeometry(0, 250, 400, 50);
        button = new QPushButton(QStringLiteral("Nuovo"), bar);
        button->setGeometry(10, 10, 80, 30);
        note = new QLabel(QStringLiteral("nota"), &form);
        note->setProperty("Tag", QStringLiteral("Ex_All"));
        note->setGeometry(300, 60, 50, 20);
    }

    void resizeTo(int width, int height)
    {
        form.resize(width, height);
        QApplication::processEvents();
    }

    QWidget form;
    QLabel *title;
    QLabel *caption;
    QTableView *list;
    QFrame *bar;
    QPushButton *button;
    QLabel *note;
};

TEST_F(ResizeControlTest, ScalesControlsAndKeepsExcludedOnes)
{
    ResizeControl resizer(&form);
    QSignalSpy custom(&resizer, &ResizeControl::CustomResize);
    form.show();
    resizeTo(800, 450);

    ASSERT_FALSE(custom.isEmpty());
    EXPECT_DOUBLE_EQ(custom.last().at(0).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(custom.last().at(1).toDouble(), 1.5);
    EXPECT_EQ(title->geometry(), QRect(0, 0, 800, 60));
    EXPECT_EQ(caption->geometry(), QRect(200, 15, 400, 30));
    EXPECT_DOUBLE_EQ(caption->font().pointSizeF(), 12);
    EXPECT_EQ(list->geometry(), QRect(40, 75, 720, 285));
    // A list lays its columns out itself: a larger font would only cut its headings.
    EXPECT_EQ(list->font(), form.font());
    // The bar stays docked at the bottom across the width; its button and the note keep their places.
    EXPECT_EQ(bar->geometry(), QRect(0, 400, 800, 50));
    EXPECT_EQ(button->geometry(), QRect(10, 10, 80, 30));
    EXPECT_EQ(note->geometry(), QRect(300, 60, 50, 20));

    // Back to the design size: the design comes back exactly, without drift.
    resizeTo(533, 211);
    resizeTo(400, 300);
    EXPECT_EQ(caption->geometry(), QRect(100, 10, 200, 20));
    EXPECT_EQ(list->geometry(), QRect(20, 50, 360, 190));
    EXPECT_DOUBLE_EQ(caption->font().pointSizeF(), 8);
    EXPECT_EQ(bar->geometry(), QRect(0, 250, 400, 50));
}

TEST_F(ResizeControlTest, SwitchesAndScaling)
{
    ResizeControl resizer(&form);
    resizer.setAutoResizeOnLoad(false);
    // The form opens larger than designed: that size becomes the design.
    form.resize(600, 300);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), QRect(20, 50, 360, 190));
    EXPECT_EQ(resizer.designSize(), QSize(600, 300));
    resizeTo(1200, 300);
    EXPECT_EQ(list->geometry(), QRect(40, 50, 720, 190));

    resizer.setAutoResizeControls(false);
    QSignalSpy custom(&resizer, &ResizeControl::CustomResize);
    resizeTo(600, 600);
    EXPECT_EQ(list->geometry(), QRect(40, 50, 720, 190));
    ASSERT_EQ(custom.size(), 1);
    EXPECT_DOUBLE_EQ(custom.at(0).at(1).toDouble(), 2.0);

    EXPECT_EQ(ResizeControl::Scale(1500, 1.5), 2250);
    EXPECT_EQ(ResizeControl::Scale(500, 0.333), 167);
    EXPECT_EQ(ResizeControl::Scale(5, 0.5), 3);
}

// A section laid out by a grid under its caption, as the data-entry windows make them:
// doubled, the caption doubles and the grid starts below it again; the boxes, of a fixed
// height, keep the font they were designed for, also those in a layout nested in the grid.
TEST_F(ResizeControlTest, ASectionLaidOutByAGridKeepsItsBoxesReadable)
{
    auto *section = new QFrame(&form);
    section->setGeometry(20, 50, 360, 190);
    auto *sectionCaption = new QLabel(QStringLiteral(" Sezione "), section);
    sectionCaption->setGeometry(5, 0, 100, 20);
    auto *grid = new QGridLayout(section);
    grid->setContentsMargins(10, 22, 10, 0);
    auto *box = new QLabel(QStringLiteral("RSSMRA80A01H501U"));
    box->setFixedHeight(19);
    grid->addWidget(box, 0, 0);
    auto *inner = new QHBoxLayout;
    auto *nested = new QLabel(QStringLiteral("12"));
    nested->setFixedSize(40, 19);
    inner->addWidget(nested);
    grid->addLayout(inner, 1, 0);
    list->hide();
    const QFont design = box->font();

    ResizeControl resizer(&form);
    form.show();
    resizeTo(800, 600);
    EXPECT_EQ(section->geometry(), QRect(40, 100, 720, 380));
    EXPECT_EQ(sectionCaption->geometry(), QRect(10, 0, 200, 40));
    EXPECT_EQ(grid->contentsMargins(), QMargins(20, 44, 20, 0));
    for (const QLabel *laidOut : {box, nested})
        EXPECT_EQ(laidOut->font(), design) << qPrintable(laidOut->text());
    EXPECT_EQ(nested->size(), QSize(40, 19));
    EXPECT_GE(box->y(), sectionCaption->geometry().bottom());

    resizeTo(400, 300);
    EXPECT_EQ(grid->contentsMargins(), QMargins(10, 22, 10, 0));
    EXPECT_EQ(sectionCaption->geometry(), QRect(5, 0, 100, 20));
}

} // namespace
