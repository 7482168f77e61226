/*
 * Gives each test a firm with known data, a shown main window and helpers that act as the operator
 * would. SetUp() writes the records first and then builds the window, whose navigator the helpers
 * use to reach the form. openNew(), openExisting() and openRegistered() return the form, tab(),
 * keys() and addPerson() fill it, and save() presses the toolbar button. The tests then read the
 * database with value(), column() and archive(), and the messages with shownMessages(). The form
 * pointers are not owned by the caller and may be null when opening failed.
 */
#pragma once

#include "archive_engine/Regarch.h"
#include "main/controls/QXTextBox.h"
#include "main/services/Prestazione_F.h"
#include "main/startup/MDIMain.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/LookUp.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/CheckBox.h"
#include "platform/data/Recordset.h"
#include "platform/navigator/MenuBase.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/NavigatorFixtures.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/UserInput.h"
#include "tests/support/WorkingServices.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <QVariantMap>
#include <memory>
#include <ostream>

// GoogleTest finds this through the namespace of its argument, so it has to stay in the global
// one, next to QString.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
// Serves lists streamed after an assertion with <<, while the PrintTo below serves lists that are
// compared by one.
inline std::ostream &operator<<(std::ostream &out, const QStringList &texts)
{
    return out << "\n  " << texts.join(QStringLiteral("\n  ")).toStdString();
}
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << "\n  " << texts.join(QStringLiteral("\n  ")).toStdString();
}

// A firm made by the real creation, with its record and PIN, two clients and the main
// window's navigator: the service form is reached through the window's own dispatch.
class ServiceForm : public OpenedFirm
{
protected:
    void SetUp() override
    {
        // The base comes first because everything after it needs the opened database.
        OpenedFirm::SetUp();
        // A static flag that would otherwise carry a PIN verified in an earlier test into this
        // one.
        Utility::PinVerificato = false;
        work = std::make_unique<WorkingServices>(CommonApplication::instance().databaseManager());
        // The record from the firm's creation is replaced, so that the PIN is known to be 12345.
        // The table keeps its hash, not the digits.
        execute(QStringLiteral("DELETE FROM Studio"));
        execute(QStringLiteral("INSERT INTO Studio (Cognome, Nome, CodiceFiscale, CodicePIN, RichiestaPinSingolarmente) VALUES (?, ?, ?, ?, 1)"),
                {KvValue(QStringLiteral("Neri")), KvValue(QStringLiteral("Paola")), KvValue(QStringLiteral("NREPLA70A41H501X")),
                 KvValue(PasswordHash::hash(QStringLiteral("12345")))});
        // The new row has a new key, so it is read back from the table instead of being assumed.
        folder.set(QStringLiteral("IDStudio"), value(QStringLiteral("SELECT IDStudio FROM Studio")).toInt());
        bianchi = work->addPerson({{"Cognome", "Bianchi"}, {"Nome", "Luca"}, {"Denominazione", "Bianchi Luca"}});
        verdi = work->addPerson({{"Cognome", "Verdi"}, {"Nome", "Anna"}, {"Denominazione", "Verdi Anna"}, {"Sesso", 2}});
        alfa = work->addCompany({{"Denominazione", "Alfa Srl"}});

        // navigator() reaches through the window, so nothing may call it before this line.
        window = std::make_unique<MDIMain>();
        window->resize(1400, 900);
        navigator().setMainWindow(window.get(), window.get());
        navigator().setToolbar(window->toolbar1());
        window->CreaToolbarDataEntry();
        // A preview or a print dialog that no one closes would wait for ever: a test that
        // prints records what it prints through an output of its own.
        navigator().setReportOutput({[](QObject *) { ADD_FAILURE() << "a print preview opened that the test does not expect"; },
                                     [](QObject *) { ADD_FAILURE() << "a print dialog opened that the test does not expect"; }});
        navigator().AddCache(QStringLiteral("Prestazioni"), QStringLiteral("CachePrestazioni"));
        navigator().AddCache(QStringLiteral("DettaglioPrestazioni"), QStringLiteral("CacheDettaglioPrestazioni"));
        navigator().AddCache(QStringLiteral("TitoloRappresentanza"), QStringLiteral("CacheTitoloRappresentanza"));
        window->show();
    }
    void TearDown() override
    {
        // Clears the changed-data flag on the service forms so that closing them does not ask
        // about it. Persons changed in the panel are not covered: a test that leaves some has to
        // queue an answer.
        for (QWidget *form : navigator().forms())
            if (auto *service = qobject_cast<Prestazione_F *>(form))
                service->modifiche().bDatiModificati = false;
        // Must run while the window still exists, as the navigator is reached through it. The grid
        // goes after the forms it opened, and the database last.
        navigator().closeAll();
        window.reset();
        grid.reset();
        OpenedFirm::TearDown();
    }

    // Valid only from the window's creation in SetUp() until its reset in TearDown().
    Navigator &navigator() { return *window->navigator(); }

    static void execute(const QString &sql, const QList<KvValue> &values = {})
    {
        BoundStatement::execute(CommonApplication::instance().databaseManager().mainConnection(), sql, values);
    }
    // The first column of the first row as text. No row gives an empty string, so a missing row
    // and an empty text look the same; count the rows where that matters.
    static QString value(const QString &sql)
    {
        auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(sql);
        return rows->eof() ? QString() : rows->fields().item(0).value().toString();
    }
    // Keeps one text per row in the order of the query, so a query without ORDER BY should be
    // compared only when it gives a single row.
    static QStringList column(const QString &sql)
    {
        QStringList values;
        auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(sql);
        for (; !rows->eof(); rows->MoveNext())
            values << rows->fields().item(0).value().toString();
        return values;
    }
    // Holds everything shown since the test began, not just the latest save. An error list adds
    // one text per entry, the other kinds add one text each.
    QStringList shownMessages() const
    {
        QStringList texts;
        for (const auto &shown : desk->shown()) {
            if (shown.kind == QLatin1String("errors"))
                for (const ErrorEntry &entry : shown.entries)
                    texts << entry.description;
            else
                texts << shown.text;
        }
        return texts;
    }

    // A new service from the menu page's link, through the window's dispatch.
    Prestazione_F *openNew()
    {
        MenuBase menu(&navigator(), QStringLiteral("Menu01.html"));
        EXPECT_TRUE(menu.ExecuteUrl(QStringLiteral("#kv:form:prestazione_f")));
        // The cast gives null when no form, or one of another type, is active, so callers assert
        // on the result before they use it.
        auto *form = qobject_cast<Prestazione_F *>(navigator().activeForm());
        EXPECT_NE(form, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
        return form;
    }
    // As a grid opens one of its rows: its key and, for an archive registration, the
    // editing copy's key with the archive row.
    Prestazione_F *openExisting(int idPrestazione, std::optional<int> idPrestazioneRegarch = std::nullopt)
    {
        // Kept in a member because the navigator gets only a raw pointer to it. A second call
        // destroys the first grid.
        grid = std::make_unique<TestGridClass>();
        grid->setFormAction(QStringLiteral("prestazione_f"));
        grid->fieldsClass()->Add(QStringLiteral("IDPrestazione")).setValue(idPrestazione);
        // With an archive row given, the key set above is that of the editing copy, and these two
        // parameters tie the copy to the registration it came from.
        if (idPrestazioneRegarch) {
            grid->parametersClass()->Add(QStringLiteral("ModificaEliminaRegarch")).setValue(true);
            grid->parametersClass()->Add(QStringLiteral("IDPrestazioneRegarch")).setValue(*idPrestazioneRegarch);
        }
        EXPECT_TRUE(navigator().RunDataEntryForm(1, grid.get())) << errors().join(QLatin1Char('\n')).toStdString();
        return qobject_cast<Prestazione_F *>(navigator().activeForm());
    }
    // A working service registered by the real archive engine; answers its archive row.
    int registered(const QList<WorkingServices::Person> &persons, const QVariantMap &columns = {})
    {
        const int service = work->addService(persons, columns);
        auto engine = Regarch::createManager();
        engine->SalvaRegistrazione(service);
        EXPECT_FALSE(engine->lastCallFailed()) << errors().join(QLatin1Char('\n')).toStdString();
        // The highest key is taken as the row just registered, which holds as long as nothing else
        // registers in between.
        return value(QStringLiteral("SELECT MAX(idPrestazione) FROM regarchPrestazioni")).toInt();
    }
    // The registration brought back into the form, as the grids do.
    Prestazione_F *openRegistered(int row)
    {
        auto engine = Regarch::createManager();
        // Makes a working copy of the archive row and answers its key; 0 means that it failed. The
        // form is then given both keys.
        const int copy = engine->RecuperaPrestazione(row);
        EXPECT_NE(copy, 0) << errors().join(QLatin1Char('\n')).toStdString();
        return openExisting(copy, row);
    }
    // "salva" on the toolbar; false when an error list was shown.
    bool save()
    {
        // Only what is shown from here on counts. A message box alone does not make the result
        // false, so an abandoned save also answers true; call the form's own Save() to tell the
        // two apart.
        const qsizetype before = desk->shown().size();
        navigator().PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
        for (qsizetype i = before; i < desk->shown().size(); ++i)
            if (desk->shown().at(i).kind == QLatin1String("errors"))
                return false;
        return true;
    }

    // The operator enters a box, types and leaves it with Tab.
    static void tab(QXTextBox *box, const QString &text)
    {
        // The event goes straight to the edit, so the box acts as if entered although the real
        // focus does not move and the window need not be active.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &in);
        box->edit()->selectAll();
        // Typing nothing would leave the selected text in place, so an empty value is set
        // directly.
        if (text.isEmpty())
            box->setText(QString());
        else
            UserInput::type(box->edit(), text);
        // Leaving is part of the gesture: a typed -500 reads "-500,00" only after the box has lost
        // the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &out);
    }
    // The same with the keys a keyboard sends (QTest's), each raising what it raises.
    static void keys(QXTextBox *box, const QString &text)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &in);
        box->edit()->selectAll();
        // An empty text sends no key and so keeps the old value, unlike tab().
        QTest::keyClicks(box->edit(), text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &out);
    }
    // A person picked through the panel's look-ups by their names.
    static void addPerson(Prestazione_F *f, const QString &client, const QString &subject = QString(), const QString &link = QString())
    {
        // In state 0 the button opens the panel, otherwise it confirms. Clicking unconditionally
        // would confirm a panel that a refused attempt left open.
        if (f->stato() == 0)
            f->NuovoConferma_B->click();
        tab(f->Cliente_T, client);
        if (!subject.isEmpty())
            tab(f->Soggetto_T, subject);
        if (!link.isEmpty())
            tab(f->CodiceLegame_T, link);
        // Confirms without checking the result. A refused person leaves the list as it was, and
        // the test has to look at it.
        f->NuovoConferma_B->click();
    }
    static QStringList listed(Prestazione_F *f)
    {
        QStringList rows;
        for (int i = 0; i < f->Persone_L->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = f->Persone_L->topLevelItem(i);
            // Client, subject and link joined by bars, with nothing between the bars where a value
            // is missing: "Verdi Anna||".
            rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
        }
        return rows;
    }
    static QStringList archive()
    {
        // Joining with || gives null as soon as one column is null, and the whole row would then
        // read as empty; a nullable column added here needs a default. The order by key makes two
        // snapshots comparable.
        return column(QStringLiteral("SELECT idPrestazione || ' ' || idProgressivo || ' ' || idStato || ' ' || Multipla || ' ' || Descrizione"
                                     " || ' ' || DataFinePrestazione || ' ' || idCliente FROM regarchPrestazioni ORDER BY idPrestazione"));
    }

    std::unique_ptr<WorkingServices> work;
    std::unique_ptr<MDIMain> window;
    std::unique_ptr<TestGridClass> grid;
    // Keys of the two clients and the company, as returned when SetUp() writes them.
    int bianchi = 0, verdi = 0, alfa = 0;
};
