/*
 * Bodies of the test doubles that a navigator drives. The grid class deletes real rows, the entry
 * form logs its calls and gives preset answers, and the menu form passes its browser's navigations
 * on. The forms work through base objects set after construction, so the entry and menu forms
 * check for them before use.
 */
#include "tests/support/NavigatorFixtures.h"
#include "platform/common/CommonApplication.h"
#include "platform/navigator/Navigator.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"

#include <QVBoxLayout>

TestGridClass::TestGridClass()
{
    m_fields.Add(QStringLiteral("Numero")).setKey(true);
    m_fields.Add(QStringLiteral("Cliente")).setCaption(QStringLiteral("Cliente"));
    m_parameters->Add(QStringLiteral("Numero"));
}

// The key is taken from the Numero field, which must already hold the row to delete. The number is
// listed before the statement runs, so it appears in deleted even if Execute throws, and the
// answer is true however many rows matched.
bool TestGridClass::DeleteCommand()
{
    const int number = m_fields.item(QStringLiteral("Numero")).value().toInt();
    deleted << number;
    CommonApplication::instance().databaseManager().mainConnection().Execute(
        QStringLiteral("DELETE FROM Ordini WHERE Numero = %1").arg(number));
    return true;
}

TestGridForm::TestGridForm() : m_grid(new DataGrid(this))
{
    m_grid->setObjectName(QStringLiteral("gridGeneric"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    resize(600, 400);
}

TestEntryForm::TestEntryForm() : box(new QLineEdit(this))
{
    box->setObjectName(QStringLiteral("txtCliente"));
    resize(300, 200);
}

// The description and the key 42 are set whatever saveAnswer says, so a refused save leaves them
// changed too.
bool TestEntryForm::Save()
{
    calls << QStringLiteral("Save");
    if (m_base)
    {
        m_base->setDescription(QStringLiteral("Nuovo cliente"));
        m_base->setRecordKey(KvValue(42));
    }
    return saveAnswer;
}

bool TestEntryForm::Read()
{
    // Fields of other grid classes have no "Numero".
    const DataField *numero = m_base && m_base->fields() ? m_base->fields()->find(QStringLiteral("Numero")) : nullptr;
    // With 7 in the field the entry is "Read:7"; with no base form, no fields or no such field it
    // is just "Read:".
    calls << QStringLiteral("Read:") + (numero ? numero->value().toString() : QString());
    // The message is independent of readAnswer, so a test can combine a reported failure with
    // either answer.
    if (!readMessage.isEmpty())
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, readMessage, QStringLiteral("TestEntryForm.Read"),
                                         ErrorEntry::Failure, true, 0);
    return readAnswer;
}

// Needs a current navigator. The form's own button is added before the toolbar is shown.
void TestEntryForm::LoadToolbar()
{
    calls << QStringLiteral("LoadToolbar");
    Navigator *navigator = Navigator::current();
    if (ownButton)
        navigator->AddToolbarButton(Navigator::DataEntryToolbar, 1, QStringLiteral("conferma"), QStringLiteral("conferma"),
                                    QStringLiteral("Conferma"), 1);
    navigator->ShowToolbar(Navigator::DataEntryToolbar, false);
}

TestMenuForm::TestMenuForm() : m_browser(new WebBrowser(this))
{
    m_browser->setObjectName(QStringLiteral("WebMiddle"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    // The menu object is looked up at each navigation, not at connection time, so pages completed
    // before setBaseMenu are ignored. With the form as context, the connection ends when the form
    // does.
    connect(m_browser, &WebBrowser::NavigateComplete2, this, [this](const QString &url) {
        if (m_menu)
            m_menu->ExecuteUrl(url);
    });
}
