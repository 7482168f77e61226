#include "main/common/FormLayout.h"
#include "main/common/Shape.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Utility;

namespace {

// A window with the standard header, button bar, grid and side panel, sized in twips.
class Window
{
public:
    explicit Window(double width = 12000, double height = 8000)
    {
        window.setObjectName(QStringLiteral("gridForm"));
        window.resize(Twips::toPixelsX(width), Twips::toPixelsY(height));
        name(titolo, "titolo");
        name(shSepTitolo, "shSepTitolo");
        name(LblHeaders, "LblHeaders");
        name(shTitolo, "shTitolo");
        name(Bottoniera, "Bottoniera");
        name(gridGeneric, "gridGeneric");
        name(WebBrowser1, "WebBrowser1");
        titolo.setFrameShape(QFrame::Box);
        Bottoniera.setFrameShape(QFrame::Box);
        Twips::setGeometry(&gridGeneric, QRectF(0, 0, 5000, 2000));
    }

    static void name(QWidget &widget, const char *objectName) { widget.setObjectName(QString::fromLatin1(objectName)); }

    QWidget window;
    QFrame titolo{&window};
    Shape shSepTitolo{&titolo};
    QLabel LblHeaders{QStringLiteral("Clienti"), &titolo};
    Shape shTitolo{&titolo};
    QFrame Bottoniera{&window};
    QWidget gridGeneric{&window};
    QWidget WebBrowser1{&window};
};

// Positions come back in whole pixels.
void expectPlace(QWidget &widget, double left, double top, double width, double height)
{
    const QRectF place = Twips::geometry(&widget);
    const double pixel = Twips::perPixelX();
    SCOPED_TRACE(widget.objectName().toStdString());
    EXPECT_NEAR(place.left(), left, pixel);
    EXPECT_NEAR(place.top(), top, pixel);
    EXPECT_NEAR(place.width(), width, pixel);
    EXPECT_NEAR(place.height(), height, pixel);
}

void expectHeader(Window &w, double width)
{
    const double line = (width - 10700) / 2;
    expectPlace(w.titolo, 0, 0, width, 650);
    expectPlace(w.shSepTitolo, line, 210, 10700, 45);
    EXPECT_NEAR(Twips::geometry(&w.LblHeaders).left(), line, Twips::perPixelX());
    EXPECT_NEAR(Twips::geometry(&w.LblHeaders).top(), 105, Twips::perPixelY());
    EXPECT_NEAR(Twips::geometry(&w.LblHeaders).width(), 10700, Twips::perPixelX());
    expectPlace(w.shTitolo, line + 10700 / 3.0, 85, 10700 / 3.0, 320);
}

} // namespace

TEST(FormLayout, DataEntryHeader)
{
    Window w;
    LayoutFormDataEntry(&w.window);
    expectHeader(w, 12000);
    EXPECT_EQ(w.titolo.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(w.shSepTitolo.fillColor(), 0x984E00u);
    EXPECT_EQ(w.shSepTitolo.backColor(), 0x80000001u);
    EXPECT_EQ(w.shTitolo.fillColor(), 0xF8E4D8u);
    EXPECT_EQ(w.shTitolo.borderColor(), 0x80000001u);
    EXPECT_EQ(w.shTitolo.borderWidth(), 1);
    EXPECT_EQ(w.LblHeaders.font().pointSizeF(), 8);

    // A window narrower than the line: the line runs beyond both edges.
    Window narrow(9000);
    LayoutFormDataEntry(&narrow.window);
    expectHeader(narrow, 9000);
}

TEST(FormLayout, DataEntryHeaderStopsAtTheFirstMissingControl)
{
    Window w;
    w.shTitolo.setObjectName(QStringLiteral("altro"));
    EXPECT_THROW(LayoutFormDataEntry(&w.window), KvError);
    expectPlace(w.shSepTitolo, 650, 210, 10700, 45);   // the settings made before stay
    EXPECT_EQ(w.shTitolo.fillColor(), 0x80000005u);

    // A control of the wrong kind refuses its colours.
    Window plain;
    QWidget notAShape(&plain.titolo);
    plain.shSepTitolo.setObjectName(QString());
    notAShape.setObjectName(QStringLiteral("shSepTitolo"));
    EXPECT_THROW(LayoutFormDataEntry(&plain.window), KvError);
}

TEST(FormLayout, GridWindow)
{
    Window w;
    LayoutFormGrid(&w.window);
    expectHeader(w, 12000);
    expectPlace(w.Bottoniera, 0, 8000 - 855, 12000, 855);
    expectPlace(w.gridGeneric, 650, 650, 10700, 6195);
    EXPECT_EQ(w.Bottoniera.frameShape(), QFrame::NoFrame);
}

TEST(FormLayout, GridWindowWithoutAButtonBarKeepsTheGridsHeight)
{
    Window w;
    w.Bottoniera.setObjectName(QStringLiteral("altro"));
    LayoutFormGrid(&w.window);
    expectHeader(w, 12000);
    expectPlace(w.gridGeneric, 650, 650, 10700, 2000);
}

TEST(FormLayout, GridWindowWithSidePanel)
{
    Window w;
    LayoutFormGridPannello(&w.window);
    expectHeader(w, 12000);
    expectPlace(w.gridGeneric, 650, 650, 10700, 3897);
    expectPlace(w.WebBrowser1, 650, 650 + 3897 + 20, 10700, 2526);

    Window partial;
    partial.WebBrowser1.setObjectName(QString());
    EXPECT_THROW(LayoutFormGridPannello(&partial.window), KvError);
    expectPlace(partial.gridGeneric, 650, 650, 10700, 3897);   // what came before stays
}

TEST(FormLayout, SectionSeparatorsLineUpWithTheHeader)
{
    Window w;
    LayoutFormDataEntry(&w.window);
    QFrame section(&w.window);
    Twips::setGeometry(&section, QRectF(300, 900, 11000, 2000));
    Shape separator(&section);
    QLabel caption(QStringLiteral(" Residenza "), &section);
    Twips::setGeometry(&separator, QRectF(0, 120, 2000, 15));

    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("Nome Non Inserito!"), QStringLiteral("form"), 1, true);
    LayoutFormSeparatorCaption(&w.window, &separator, &caption);
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);   // the form's own errors stay
    // As wide as the header's, up to its own frame's edge.
    expectPlace(separator, 650 - 300, 120, 11000 - (650 - 300), 45);
    EXPECT_NEAR(Twips::geometry(&caption).left(), 650 - 300 + 100, Twips::perPixelX());
    EXPECT_EQ(separator.fillColor(), 0x984E00u);
    EXPECT_EQ(separator.backColor(), 0x80000001u);
    EXPECT_EQ(separator.drawMode(), 13);

    QWidget bare;
    LayoutFormSeparatorCaption(&bare, &separator, &caption);
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 2);
    EXPECT_EQ(ErrorReporter::instance().item(2).source,
              QCoreApplication::applicationName() + QStringLiteral(".Utility.LayoutFormSeparatorCaption"));
}

TEST(FormLayout, ConcatenatedCollections)
{
    EXPECT_EQ(fnConcatenaCollection({KvValue(12), KvValue(15), KvValue(40)}, QStringLiteral(",")), QStringLiteral("12,15,40"));
    EXPECT_EQ(fnConcatenaCollection({KvValue(QString()), KvValue(QString()), KvValue(5)}, QStringLiteral(",")), QStringLiteral("5"));
    EXPECT_EQ(fnConcatenaCollection({KvValue(5), KvValue(QString()), KvValue(6)}, QStringLiteral(",")), QStringLiteral("5,,6"));
    EXPECT_EQ(fnConcatenaCollection({}, QStringLiteral(",")), QString());
}
