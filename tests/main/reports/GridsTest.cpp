#include "main/reports/grdSegnalazioniXBRL_C.h"
#include "main/reports/grdSegnalazioniXBRL_F.h"
#include "main/reports/grdStampaSegnalazioni_C.h"
#include "main/reports/grdStampaSegnalazioni_F.h"
#include "main/reports/sosSegnalazioniGrid_F.h"
#include "main/reports/sosSegnalazioni_C.h"
#include "main/controls/HoverControl.h"
#include "platform/controls/DataGrid.h"
#include "tests/main/reports/SosFixture.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDesktop.h"

namespace {

class Grids : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        openWithViewer(desktop);
        nav.host.classes[QStringLiteral("GRDSEGNALAZIONIXBRL_C")] = [] { return new grdSegnalazioniXBRL_C; };
        nav.host.classes[QStringLiteral("GRDSTAMPASEGNALAZIONI_C")] = [] { return new grdStampaSegnalazioni_C; };
        nav.host.classes[QStringLiteral("SOSSEGNALAZIONI_C")] = [] { return new sosSegnalazioni_C; };
        nav.host.grids[QStringLiteral("GRDSEGNALAZIONIXBRL_C")] = [] { return new grdSegnalazioniXBRL_F; };
        nav.host.grids[QStringLiteral("GRDSTAMPASEGNALAZIONI_C")] = [] { return new grdStampaSegnalazioni_F; };
        nav.host.grids[QStringLiteral("SOSSEGNALAZIONI_C")] = [] { return new sosSegnalazioniGrid_F; };
    }
    void TearDown() override
    {
        nav.navigator.closeAll();
        ReportFixture::TearDown();
    }
    QWidget *open(const char *grid)
    {
        nav.navigator.openGrid(QString::fromLatin1(grid));
        QWidget *form = nav.navigator.activeForm();
        EXPECT_NE(form, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
        return form;
    }
    static void press(QWidget *form, const char *button) { emit form->findChild<HoverControl *>(QString::fromLatin1(button))->Click(); }
    static DataGrid *grid(QWidget *form) { return form->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }
    TestDesktop desktop;
    NavigatorDesk nav;
};

TEST_F(Grids, AnEmptyGridSaysSoOnEveryButton)
{
    for (const auto &[name, buttons] : {std::pair{"grdSegnalazioniXBRL_C", QStringList{"BtnNuovo"}},
                                        std::pair{"grdStampaSegnalazioni_C", QStringList{"BtnNuovo"}},
                                        std::pair{"sosSegnalazioni_C", QStringList{"Sostituzione_B", "Modifica_B", "Elimina_B"}}}) {
        QWidget *form = open(name);
        ASSERT_NE(form, nullptr);
        for (const QString &button : buttons) {
            desk = ScriptedInteraction::install();
            press(form, button.toLatin1().constData());
            ASSERT_EQ(desk->shown().size(), 1) << name << button.toStdString();
            EXPECT_EQ(desk->shown().first().text, "Non ci sono elementi selezionati.");
            EXPECT_EQ(desk->shown().first().title, "Attenzione!!");
        }
        nav.navigator.closeAll();
    }
}

TEST_F(Grids, RegisterSubstituteThenExportAndPrint)
{
    completeReport(QStringLiteral("9"));
    completeReport(QStringLiteral("10"));
    QWidget *form = open("sosSegnalazioni_C");
    ASSERT_NE(form, nullptr);
    grid(form)->setBookmark(1);
    press(form, "Sostituzione_B");
    ASSERT_FALSE(desk->shown().isEmpty());
    EXPECT_EQ(desk->shown().last().text, "E' stata creata la segnalazione n° 11 che sostituisce la segnalazione corrente.");
    nav.navigator.closeAll();

    // The export: the folder answered, its sub-folder holds the four files and is opened.
    form = open("grdSegnalazioniXBRL_C");
    ASSERT_NE(form, nullptr);
    grid(form)->setBookmark(1);
    TempFolder target;
    desk->answer(target.path());
    press(form, "BtnNuovo");
    EXPECT_EQ(shownErrors(), QStringList());
    EXPECT_EQ(QDir(target.file(QStringLiteral("Kestrova_001_Segn_9"))).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0), target.file(QStringLiteral("Kestrova_001_Segn_9")));
    nav.navigator.closeAll();

    // The print: no folder, the PDF opens showing the report.
    desktop.clearCalls();
    form = open("grdStampaSegnalazioni_C");
    ASSERT_NE(form, nullptr);
    grid(form)->setBookmark(2);
    press(form, "BtnNuovo");
    EXPECT_EQ(shownErrors(), QStringList());
    const QString pdf = QString::fromUtf8(desktop.calls()).section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(PdfText::pages(pdf).join(QLatin1Char('\n')).contains(QStringLiteral("Segnalazione n. 10 del 2026"))) << pdf.toStdString();
}

} // namespace
