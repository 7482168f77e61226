#include "main/common/FormHelpers.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/TestZoom_C.h"
#include "main/controls/TestZoom_F.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/LookUp.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/FirmDatabase.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/UserInput.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class ZoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatabaseConnection &general = CommonApplication::instance().databaseManager().mainConnection();
        // Service 1 has no client line, service 2 has two; 30 is registered in the archive.
        general.Execute(QStringLiteral("INSERT INTO Prestazioni (IDPrestazione, DataRegistrazione, Descrizione, IDValute, "
                                       "ImportoEuro) VALUES (1, '20240105', 'Senza clienti', 1, 100), "
                                       "(2, '20240110', 'Consulenza', 1, 20000)"));
        general.Execute(QStringLiteral("INSERT INTO DettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto) "
                                       "VALUES (2, 7, 0), (2, 8, 0)"));
        general.Execute(QStringLiteral("INSERT INTO regarchPrestazioni (idPrestazione, idProgressivo, Data, Descrizione, "
                                       "Divisa, Importo, idFrazione, TipoRegistrazione) "
                                       "VALUES (30, 'A000001', '20231201', 'Perizia', 'EUR', 16000, 0, 0)"));
        desk.host.classes[QStringLiteral("TESTZOOM_C")] = [] { return new TestZoom_C; };
        desk.host.forms[QStringLiteral("TESTZOOM_F")] = [] { return new TestZoom_F; };
        interaction = ScriptedInteraction::install();
    }

    TestZoom_F *open()
    {
        desk.navigator.openClass(QStringLiteral("testzoom_C"));
        return qobject_cast<TestZoom_F *>(desk.navigator.activeForm());
    }

    FirmDatabase firm;
    NavigatorDesk desk;
    std::shared_ptr<ScriptedInteraction> interaction;
};

TEST_F(ZoomTest, OpensWithItsLabelsBoxAndLookUp)
{
    TestZoom_F *form = open();
    ASSERT_NE(form, nullptr) << qPrintable(interaction->messages().join(QLatin1Char('|')));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Test Zoom"));
    EXPECT_EQ(form->baseForm()->mode(), FormBase::New);
    EXPECT_EQ(desk.navigator.currentToolbar(), Navigator::DataEntryToolbar);
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("lblQuestoForm"))->text().startsWith(QStringLiteral("questo form")));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lblNaturaGiuridicaPF"))->text(), QStringLiteral("Titolo"));
    auto *box = form->findChild<QXTextBox *>(QStringLiteral("QXNaturaGiuridicaPF"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(form->lookUp(), nullptr);
    EXPECT_EQ(form->lookUp()->textBox(), box);
    EXPECT_EQ(form->lookUp()->name(), QStringLiteral("TipoSoggetto"));
    EXPECT_TRUE(interaction->shown().isEmpty());

    // What was collected while the form opened is not wiped before it is shown.
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("raccolto"), QStringLiteral("prova"));
    form->LoadToolbar();
    form->Read();
    form->authorizeAbandon();
    form->resizeHelper();
    form->baseForm();
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 1);
}

TEST_F(ZoomTest, LookUpListsServicesWithClientsOnceAndTheArchive)
{
    TestZoom_F *form = open();
    ASSERT_NE(form, nullptr);
    auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(form->lookUp()->sqlText());
    QList<int> ids;
    QStringList currencies;
    for (; !rows->eof(); rows->MoveNext()) {
        ids << rows->fields().item(QStringLiteral("IDPrestazione")).value().toInt();
        currencies << rows->fields().item(QStringLiteral("codicevaluta")).value().toString();
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{2, 30}));
    EXPECT_EQ(currencies, (QStringList{"242", "242"}));

    // A typed id resolves when the box is left; an unknown one leaves the look-up invalid.
    auto *box = form->findChild<QXTextBox *>(QStringLiteral("QXNaturaGiuridicaPF"));
    const auto typeAndLeave = [box](const QString &text) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &in);
        UserInput::type(box->edit(), text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &out);
    };
    typeAndLeave(QStringLiteral("30"));
    EXPECT_TRUE(form->lookUp()->hasRow());
    EXPECT_EQ(form->lookUp()->columns().item(QStringLiteral("IDPrestazione")).value().toInt(), 30);
    typeAndLeave(QStringLiteral("1"));
    EXPECT_FALSE(form->lookUp()->hasRow());
    EXPECT_FALSE(form->lookUp()->isValid());
}

TEST_F(ZoomTest, SaveSucceedsDeleteIsNotImplemented)
{
    TestZoom_F *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Save());
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
    EXPECT_FALSE(form->Delete());
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    const ErrorEntry &entry = ErrorReporter::instance().item(1);
    EXPECT_EQ(entry.number, ErrorNumbers::UserMessage);
    EXPECT_EQ(entry.description, QStringLiteral("Funzionalità Delete non implementata"));
    EXPECT_TRUE(entry.source.endsWith(QStringLiteral(".TestZoom_F.IFormDataEntry_Delete")));
}

TEST_F(ZoomTest, ClosingAsksOnlyAfterChanges)
{
    TestZoom_F *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Read());
    EXPECT_TRUE(desk.navigator.closeForm(form)) << "nothing changed: closed at once";
    EXPECT_TRUE(interaction->shown().isEmpty());

    form = open();
    form->modifiche().bDatiModificati = true;
    interaction->answer(Interaction::No);
    EXPECT_FALSE(desk.navigator.closeForm(form));
    EXPECT_EQ(desk.navigator.activeForm(), form);
    form->Read();
    EXPECT_FALSE(form->modifiche().bDatiModificati) << "reading clears the changes";
}

} // namespace
