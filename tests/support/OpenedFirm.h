#pragma once

#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "main/firm/CodicePIN_f.h"
#include "main/startup/FrmLogon.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// A firm made by the login's firm creation and opened as the start-up opens it, with
// the principal logged in (tests link the start-up library).
class OpenedFirm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desk = ScriptedInteraction::install();
        FrmLogon logon;
        ASSERT_EQ(logon.CreaStudioDaConsole(QStringLiteral("Studio Rossi"), QStringLiteral("chiave")), QStringLiteral("001"));
        ASSERT_EQ(ErrorReporter::instance().errorCount(), 0);
        folder.set(QStringLiteral("CodiceStudio"), QStringLiteral("001"));
        folder.set(QStringLiteral("Operatore"), QStringLiteral("Professionista"));
        folder.set(QStringLiteral("IDStudio"), 0);
        DatabaseManager &manager = CommonApplication::instance().databaseManager();
        manager.setDictionaryPath(dictionaryFile());
        const QString firm = folder.file(QStringLiteral("001") + QDir::separator());
        ASSERT_TRUE(manager.OpenMain({QStringLiteral("Kestrova"), 1, QString(), firm + QStringLiteral("001.mdb")}));
        ASSERT_TRUE(manager.OpenRegarch({QStringLiteral("Regarch"), 1, QString(), firm + QStringLiteral("Regarch001.mdb")}));
        ASSERT_TRUE(manager.OpenTemp());
        m_pin.setInterval(5);
        QObject::connect(&m_pin, &QTimer::timeout, [this] { answerPin(); });
        m_pin.start();
    }
    void TearDown() override
    {
        m_pin.stop();
        CommonApplication::instance().databaseManager().Close();
    }

    static QStringList errors()
    {
        QStringList texts;
        for (const ErrorEntry &entry : ErrorReporter::instance().entries())
            texts << entry.description;
        return texts;
    }
    static DatabaseManager &databases() { return CommonApplication::instance().databaseManager(); }
    // Statements on the firm's main connection, values bound.
    static void execute(const QString &sql, const QList<KvValue> &values = {})
    {
        BoundStatement::execute(databases().mainConnection(), sql, values);
    }
    // The first column of the first row; "" when there is none.
    static QString scalar(const QString &sql, const QList<KvValue> &values = {})
    {
        auto rows = BoundStatement::open(databases().mainConnection(), sql, values);
        return rows->eof() ? QString() : rows->field(0).value().toString();
    }
    // Every row, its columns joined by "|".
    static QStringList lines(const QString &sql)
    {
        QStringList found;
        for (auto rows = BoundStatement::open(databases().mainConnection(), sql, {}); !rows->eof(); rows->MoveNext()) {
            QStringList values;
            for (int i = 0; i < rows->fields().count(); ++i)
                values << rows->field(i).value().toString();
            found << values.join(QLatin1Char('|'));
        }
        return found;
    }
    void setOperator(const QString &name) { folder.set(QStringLiteral("Operatore"), name); }
    // What the error lists showed, one entry a line, in order.
    QStringList shownErrors() const
    {
        QStringList found;
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("errors"))
                for (const ErrorEntry &entry : shown.entries)
                    found << entry.description;
        return found;
    }

    // What the PIN window is answered, in order: a text typed and confirmed, or nullopt
    // for "Annulla". A window with no answer queued is cancelled and counted.
    void typePin(std::optional<QString> pin) { m_pins.enqueue(pin); }
    QStringList pinQuestions;   // the question of every PIN window shown
    int unexpectedPins = 0;
    // The same for the rectification-date window: a date typed and confirmed, or
    // nullopt for "Annulla"; the window's title is kept.
    void typeDate(std::optional<QString> date) { m_dates.enqueue(date); }
    QStringList dateQuestions;
    QStringList dateSentences;   // what each of them says the date is for
    int unexpectedDates = 0;
    // Runs on each date window before it is answered (a window with more boxes fills them here).
    std::function<void(Richiesta_F &)> onDateWindow;

    DatabaseFolder folder;
    std::shared_ptr<ScriptedInteraction> desk;

private:
    void answerDate(Richiesta_F *dialog)
    {
        dateQuestions << dialog->windowTitle();
        dateSentences << dialog->etichetta->text();
        if (onDateWindow)
            onDateWindow(*dialog);
        if (m_dates.isEmpty()) {
            ++unexpectedDates;
            dialog->Annulla_B->click();
            return;
        }
        const std::optional<QString> date = m_dates.dequeue();
        if (!date) {
            dialog->Annulla_B->click();
            return;
        }
        dialog->Data_T->setText(*date);
        dialog->OK_B->click();
    }
    void answerPin()
    {
        if (auto *date = qobject_cast<Richiesta_F *>(QApplication::activeModalWidget()); date && date->isVisible()) {
            answerDate(date);
            return;
        }
        auto *dialog = qobject_cast<CodicePIN_f *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        pinQuestions << dialog->lbl_Firmatario->text();
        if (m_pins.isEmpty()) {
            ++unexpectedPins;
            dialog->Annulla->click();
            return;
        }
        const std::optional<QString> pin = m_pins.dequeue();
        if (!pin) {
            dialog->Annulla->click();
            return;
        }
        dialog->txt_Pin->setText(*pin);
        dialog->Ok->click();
    }

    QTimer m_pin;
    QQueue<std::optional<QString>> m_pins;
    QQueue<std::optional<QString>> m_dates;
};
