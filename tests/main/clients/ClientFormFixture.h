#pragma once

#include "archive_engine/Regarch.h"
#include "main/clients/AnagraficaPF_f.h"
#include "main/common/FormHelpers.h"
#include "main/controls/QXTextBox.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/DataField.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/UserInput.h"
#include "tests/support/WorkingServices.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A message collected by the error reporter with its kind (1 error, 0 warning).
struct Reported
{
    QString message;
    int kind;
    bool operator==(const Reported &other) const { return message == other.message && kind == other.kind; }
};

inline void PrintTo(const Reported &r, std::ostream *out)
{
    *out << r.kind << ':' << r.message.toStdString();
}

inline QList<Reported> reported()
{
    QList<Reported> list;
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        list.append({entry.description, entry.kind});
    return list;
}

// A firm made by the real creation with the natural-person form at hand: opened by the
// navigator for a new client, or on a stored client as the navigator opens a grid's row.
class ClientFormFixture : public OpenedFirm
{
protected:
    static constexpr const char *kRossi = "RSSMRA80A01H501U";   // Mario Rossi, M, 01/01/1980, Roma

    void SetUp() override
    {
        OpenedFirm::SetUp();
        Utility::PinVerificato = false;
        work = std::make_unique<WorkingServices>(CommonApplication::instance().databaseManager());
        nav = std::make_unique<NavigatorDesk>();
        nav->host.forms[QStringLiteral("ANAGRAFICAPF_F")] = [] { return new AnagraficaPF_f; };
        execute(QStringLiteral("DELETE FROM Studio"));
        BoundStatement::execute(CommonApplication::instance().databaseManager().mainConnection(),
                                QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente) VALUES (?, 1)"),
                                {KvValue(PasswordHash::hash(QStringLiteral("12345")))});
        folder.set(QStringLiteral("IDStudio"), value(QStringLiteral("SELECT idStudio FROM Studio")).toInt());
    }
    void TearDown() override
    {
        owned.reset();
        base.reset();
        // The windows close at the end without asking about their changes.
        for (QWidget *form : nav->navigator.forms())
            if (auto *client = qobject_cast<AnagraficaPF_f *>(form))
                client->modifiche().bDatiModificati = false;
        nav.reset();
        OpenedFirm::TearDown();
    }

    // As the navigator opens the form for a new client.
    AnagraficaPF_f *openNew()
    {
        nav->navigator.openForm(QStringLiteral("anagraficapf_f"));
        auto *form = qobject_cast<AnagraficaPF_f *>(nav->navigator.activeForm());
        EXPECT_NE(form, nullptr);
        return form;
    }
    // As a grid opens a row: mode 1 with the row's key fields and the grid's parameters.
    AnagraficaPF_f *openExisting(int id, std::shared_ptr<ParameterCollection> parameters = nullptr)
    {
        keys = std::make_unique<DataFields>();
        keys->Add(QStringLiteral("IDSoggetto")).setValue(id);
        keys->Add(QStringLiteral("idFiscale")).setValue(value(QStringLiteral("SELECT CodiceFiscale FROM Soggetto WHERE IDSoggetto=%1").arg(id)));
        base = std::make_unique<FormBase>();
        base->setCaption(QStringLiteral("Identificazione cliente"));
        base->setMode(1);
        base->setFields(keys.get());
        base->setParameters(parameters ? parameters : std::make_shared<ParameterCollection>());
        owned = std::make_unique<AnagraficaPF_f>();
        owned->setBaseForm(base.get());
        owned->Init();
        owned->Read();
        return owned.get();
    }

    // The operator enters a box, types and leaves it with Tab.
    static void enter(QXTextBox *box)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &in);
    }
    static void leave(QXTextBox *box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &out);
    }
    static void tab(QXTextBox *box, const QString &text)
    {
        enter(box);
        box->edit()->selectAll();
        if (text.isEmpty())
            box->setText(QString());
        else
            UserInput::type(box->edit(), text);
        leave(box);
    }
    static void leaveOption(OptionButton *option)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(option, &out);
    }

    // A client that passes every validator and check.
    static void fill(AnagraficaPF_f *f, const QString &code = QString::fromLatin1(kRossi))
    {
        tab(f->QXCodiceFiscale, code);
        f->optSessoM->setValue(true);
        tab(f->QXNome, QStringLiteral("Mario"));
        tab(f->QXCognome, QStringLiteral("Rossi"));
        tab(f->QXDataNascita, QStringLiteral("01/01/1980"));
        tab(f->QXComuneNascita, QStringLiteral("Roma"));
        tab(f->QXSiglaProvinciaNascita, QStringLiteral("RM"));
        tab(f->QXIndirizzoResidenza, QStringLiteral("Via Po 3"));
        tab(f->QXCAPResidenza, QStringLiteral("10121"));
        tab(f->QXAttivitàSvolta, QStringLiteral("Dipendente"));
        tab(f->QXDataIdentificazione, QStringLiteral("10/01/2024"));
        tab(f->QXTipoDocumento, QStringLiteral("01"));
        tab(f->QXNumeroDocumento, QStringLiteral("AB123"));
        tab(f->QXRilasciatoDa, QStringLiteral("Comune di Torino"));
        tab(f->QXDataRilascio, QStringLiteral("05/05/2020"));
    }

    // A stored client whose data pass every validator and check, and are complete.
    int person(QVariantMap columns = {})
    {
        const QVariantMap defaults{{"CodiceFiscale", QString::fromLatin1(kRossi)}, {"CAPResidenza", "10121"},
                                   {"ComuneResidenza", "Torino"}, {"ProvinciaResidenza", "Torino"},
                                   {"SiglaProvinciaResidenza", "TO"}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!columns.contains(it.key()))
                columns.insert(it.key(), it.value());
        return work->addPerson(columns);
    }

    // The client after the real archive engine made its first registration.
    int registered(int client)
    {
        auto engine = Regarch::createManager();
        engine->SalvaRegistrazione(work->addService({{client}}));
        EXPECT_FALSE(engine->lastCallFailed());
        EXPECT_GT(value(QStringLiteral("SELECT idSoggettoRegarch FROM Soggetto WHERE IDSoggetto=%1").arg(client)).toInt(), 0);
        ErrorReporter::instance().Clear();
        return client;
    }
    static int versions() { return value(QStringLiteral("SELECT COUNT(*) FROM regarchSoggetti")).toInt(); }

    static void execute(const QString &sql) { CommonApplication::instance().databaseManager().mainConnection().Execute(sql); }
    static QString value(const QString &sql)
    {
        auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(sql);
        const QString text = rows->eof() ? QString() : rows->field(0).value().toString();
        rows->Close();
        return text;
    }
    // Every row of the client register and of the archive's subjects, to compare.
    static QStringList snapshot()
    {
        QStringList rows;
        for (const char *table : {"Soggetto", "regarchSoggetti", "sgnSoggetti"}) {
            auto set = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(
                QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            for (; !set->eof(); set->MoveNext()) {
                QStringList cells;
                for (int i = 0; i < set->columnCount(); ++i)
                    cells << set->field(i).value().toString();
                rows << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
            set->Close();
        }
        return rows;
    }
    // The texts of the error lists shown, in order.
    QStringList shownErrors() const
    {
        QStringList texts;
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("errors"))
                texts << shown.text;
        return texts;
    }

    std::unique_ptr<WorkingServices> work;
    std::unique_ptr<NavigatorDesk> nav;
    std::unique_ptr<DataFields> keys;
    std::unique_ptr<FormBase> base;
    std::unique_ptr<AnagraficaPF_f> owned;
};
