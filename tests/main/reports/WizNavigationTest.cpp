#include "main/controls/QXTextBox.h"
#include "main/reports/WizSegnalazioneUIF_F.h"
#include "main/reports/Wizard_C.h"
#include "tests/main/services/ServiceFormFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace {

// The wizard as the menu opens it, in the main window of the service tests.
class WizardNavigation : public ServiceForm
{
protected:
    WizSegnalazioneUIF_F *open()
    {
        navigator().openClass(QStringLiteral("sosSegnalazioniNuova_C"));
        auto *form = qobject_cast<WizSegnalazioneUIF_F *>(navigator().activeForm());
        EXPECT_NE(form, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
        if (form)
            form->window()->activateWindow();
        return form;
    }
    static void tab()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
};

// Tabbing past a page's last box lands on the trap: the next step opens and the step list
// takes the focus, from which the next tab enters that step's boxes.
TEST_F(WizardNavigation, TheTabTrapEndsEveryPage)
{
    WizSegnalazioneUIF_F *form = open();
    ASSERT_NE(form, nullptr);
    form->campo(QStringLiteral("NaturaGiuridica_T"))->setText(QStringLiteral("PF"));

    // Step 1 with the first subject page, whose last control is its import button: the
    // trap moves the subject pages on, not the steps.
    form->findChild<QWidget *>(QStringLiteral("Importa_B1"))->setFocus();
    QApplication::processEvents();
    tab();
    EXPECT_EQ(form->wizard().PaginaCorrente()->Indice, 1);
    EXPECT_EQ(form->pagineSoggetto().PaginaCorrente()->Nome, QStringLiteral("SoggettoPF"));

    form->Step_LV_ItemClick(4);
    ASSERT_EQ(form->wizard().PaginaCorrente()->Indice, 4) << errors().join(QLatin1Char('\n')).toStdString();
    form->campo(QStringLiteral("LegameRapporto_T"))->setFocus();
    QApplication::processEvents();
    tab();
    EXPECT_EQ(form->wizard().PaginaCorrente()->Indice, 5);
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QListWidget *>(QStringLiteral("Step_LV")));
    tab();
    EXPECT_EQ(form->wizard().PaginaCorrente()->Indice, 5);
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("Frame5"))->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
}

} // namespace
