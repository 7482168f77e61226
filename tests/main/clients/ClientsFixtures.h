#pragma once

#include "main/clients/SoggettiGrid_F.h"
#include "main/clients/Soggetti_C.h"
#include "main/clients/TipoSoggetto_f.h"
#include "main/controls/HoverControl.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/components/PasswordHash.h"
#include "platform/data/Recordset.h"
#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/PrintBase.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/WorkingServices.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <ostream>

// Readable texts in the failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << "\n  " << texts.join(QStringLiteral("\n  ")).toStdString();
}

// A print form that keeps, at OpenReport, the parameters it was given.
class RecordingPrint : public QObject, public IFormPrintable
{
public:
    RecordingPrint(const QString &name, const QStringList &keys) : m_name(name), m_keys(keys) {}
    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override
    {
        for (const QString &key : m_keys)
            m_parameters->Add(key);
    }
    bool OpenReport() override
    {
        QStringList given;
        for (const QString &key : m_keys)
            given << key + QLatin1Char('=') + m_parameters->item(key).value().toString();
        printed << m_name + QLatin1Char(' ') + given.join(QLatin1Char(' '));
        return false;
    }
    QObject *reportObject() override { return nullptr; }
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return m_base; }
    void setBasePrint(PrintBase *base) override { m_base = base; }
    QWidget *form() override { return nullptr; }

    static inline QStringList printed;

private:
    QString m_name;
    QStringList m_keys;
    PrintBase *m_base = nullptr;
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};

// The client list on a firm made by the real creation, its window driven by a navigator
// whose main window answers the list's names and records every name it is asked for.
class ClientList : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        Utility::PinVerificato = false;
        RecordingPrint::printed.clear();
        nav.host.classes[QStringLiteral("SOGGETTI_C")] = [] { return new Soggetti_C; };
        nav.host.grids[QStringLiteral("SOGGETTI_C")] = [] { return new SoggettiGrid_F; };
        nav.host.forms[QStringLiteral("ANAGRAFICAPF_F")] = [this] { return entry = new TestEntryForm; };
        printForm("SCHEDASOGGETTO_PRN", "SchedaSoggetto_Prn", {"IDSoggetto", "TipoSoggetto"});
        printForm("NONCONSOLIDATI_PRN", "NonConsolidati_Prn", {"Tipo", "TestoFiltro", "Filtro"});
        printForm("INFORMATIVA_PRN", "informativa_Prn", {"IDSoggetto"});
    }
    void TearDown() override
    {
        nav.navigator.closeAll();
        OpenedFirm::TearDown();
    }

    void printForm(const char *key, const char *name, const QStringList &keys)
    {
        const QString shown = QString::fromLatin1(name);
        nav.host.classes[QString::fromLatin1(key)] = [shown, keys] { return new RecordingPrint(shown, keys); };
    }
    SoggettiGrid_F *openList()
    {
        nav.navigator.openGrid(QStringLiteral("soggetti_c"));
        auto *list = qobject_cast<SoggettiGrid_F *>(nav.navigator.activeForm());
        if (!list)
            ADD_FAILURE() << errors().join(QLatin1Char('\n')).toStdString();
        return list;
    }
    // The bookmark of a client's row in the list.
    static int rowOf(SoggettiGrid_F *list, int idSoggetto)
    {
        DataGrid *grid = list->findChild<DataGrid *>(QStringLiteral("gridGeneric"));
        const int column = list->baseGrid()->ColumnIndex(QStringLiteral("IDSoggetto"));
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const int bookmark = grid->RowBookmark(row).toInt();
            if (grid->column(column).cellValue(bookmark).toInt() == idSoggetto)
                return bookmark;
        }
        ADD_FAILURE() << "client " << idSoggetto << " is not listed";
        return 0;
    }
    static HoverControl *button(SoggettiGrid_F *list, const char *name)
    {
        return list->findChild<HoverControl *>(QString::fromLatin1(name));
    }
    static void select(SoggettiGrid_F *list, int idSoggetto)
    {
        list->findChild<DataGrid *>(QStringLiteral("gridGeneric"))->setBookmark(rowOf(list, idSoggetto));
    }
    // The kind dialog, once it shows, is answered by act.
    static void answerKind(std::function<void(TipoSoggetto_f &)> act)
    {
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            if (auto *dialog = qobject_cast<TipoSoggetto_f *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*dialog);
            }
        });
        timer->start();
    }
    // A firm record asking its PIN at every archive write.
    void firmPin(const QString &pin)
    {
        execute(QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente) VALUES (?, 1)"), {PasswordHash::hash(pin)});
        folder.set(QStringLiteral("IDStudio"), scalar(QStringLiteral("SELECT max(IDStudio) FROM Studio")));
    }
    // Every row of the tables, as texts, to compare before and after.
    static QStringList snapshot(const QStringList &tables)
    {
        QStringList lines;
        for (const QString &table : tables)
            for (auto rows = BoundStatement::open(databases().mainConnection(), QStringLiteral("SELECT * FROM ") + databases().TableName(table), {});
                 !rows->eof(); rows->MoveNext()) {
                QStringList values;
                for (int i = 0; i < rows->fields().count(); ++i)
                    values << rows->field(i).value().toString();
                lines << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        return lines;
    }
    // What the error lists showed, one entry a line, in order.
    QStringList shownErrors() const
    {
        QStringList lines;
        for (const auto &shown : desk->shown())
            if (shown.kind == QLatin1String("errors"))
                for (const ErrorEntry &entry : shown.entries)
                    lines << entry.description;
        return lines;
    }

    NavigatorDesk nav;
    WorkingServices work{databases()};
    TestEntryForm *entry = nullptr;
};
