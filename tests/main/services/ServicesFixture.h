#pragma once

#include "main/controls/HoverControl.h"
#include "main/services/FrazionateGrid_F.h"
#include "main/services/Frazionate_C.h"
#include "main/services/PrestazioneGrid_F.h"
#include "main/services/Prestazione_C.h"
#include "main/services/SchedaPrestazione_prn.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/data/Recordset.h"
#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/PrintBase.h"
#include "tests/support/ArchiveRegistration.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/UserInput.h"
#include "tests/support/WorkingServices.h"

#include <QAbstractItemModel>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A print form that keeps the parameters it was run with.
class PrintRecorder : public QObject, public IFormPrintable
{
public:
    PrintRecorder(const QString &name, const QString &key) : m_name(name), m_key(key) {}
    std::shared_ptr<ParameterCollection> parameters() override { return m_parameters; }
    void Init() override { m_parameters->Add(m_key); }
    bool OpenReport() override
    {
        printed << m_name + QLatin1Char(' ') + m_key + QLatin1Char('=') + m_parameters->item(m_key).value().toString();
        return false;
    }
    QObject *reportObject() override { return nullptr; }
    bool supportFormFilter() const override { return false; }
    PrintBase *basePrint() override { return nullptr; }
    void setBasePrint(PrintBase *) override {}
    QWidget *form() override { return nullptr; }

    static inline QStringList printed;

private:
    QString m_name, m_key;
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
};

// A firm made by the real creation with a PIN, its working register at hand, and a
// navigator whose main window makes the services' grids and classes by their names and
// records every name it is asked for; the service form is a recording stand-in.
class Services : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        Utility::PinVerificato = false;
        PrintRecorder::printed.clear();
        nav.host.classes[QStringLiteral("PRESTAZIONE_C")] = [] { return new Prestazione_C; };
        nav.host.classes[QStringLiteral("FRAZIONATE_C")] = [] { return new Frazionate_C; };
        nav.host.grids[QStringLiteral("PRESTAZIONE_C")] = [] { return new PrestazioneGrid_F; };
        nav.host.grids[QStringLiteral("FRAZIONATE_C")] = [] { return new FrazionateGrid_F; };
        nav.host.forms[QStringLiteral("PRESTAZIONE_F")] = [this] { return entry = new TestEntryForm; };
        nav.host.classes[QStringLiteral("SCHEDAPRESTAZIONE_PRN")] = [] { return new PrintRecorder("SchedaPrestazione_prn", "IDProgressivo"); };
        nav.host.classes[QStringLiteral("NONCONSOLIDATI_PRN")] = [] { return new PrintRecorder("NonConsolidati_Prn", "Tipo"); };
        execute(QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente) VALUES (?, 1)"),
                {PasswordHash::hash(QStringLiteral("12345"))});
        folder.set(QStringLiteral("IDStudio"), scalar(QStringLiteral("SELECT max(IDStudio) FROM Studio")));
    }
    void TearDown() override
    {
        nav.navigator.closeAll();
        OpenedFirm::TearDown();
    }

    template<class T> T *open(const char *name)
    {
        nav.navigator.openGrid(QString::fromLatin1(name));
        auto *form = qobject_cast<T *>(nav.navigator.activeForm());
        if (!form)
            ADD_FAILURE() << errors().join(QLatin1Char(10)).toStdString() << shownErrors().join(QLatin1Char(10)).toStdString() << nav.host.calls.join(QLatin1Char(32)).toStdString();
        return form;
    }
    static DataGrid *grid(QWidget *form) { return form->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }
    static HoverControl *button(QWidget *form, const char *name) { return form->findChild<HoverControl *>(QString::fromLatin1(name)); }
    // The bookmarks of the rows, in the grid's order.
    static QList<int> bookmarks(QWidget *form)
    {
        QAbstractItemModel *rows = grid(form)->model();
        while (rows->canFetchMore(QModelIndex()))
            rows->fetchMore(QModelIndex());
        QList<int> list;
        for (int row = 0; row < rows->rowCount(); ++row)
            list << grid(form)->RowBookmark(row).toInt();
        return list;
    }
    // A column of every row, as texts, in the grid's order.
    static QStringList column(GrigliaPrestazioni_F *form, const char *field)
    {
        QStringList texts;
        const int index = form->baseGrid()->ColumnIndex(QString::fromLatin1(field));
        for (int bookmark : bookmarks(form))
            texts << grid(form)->column(index).cellValue(bookmark).toString();
        return texts;
    }
    // The bookmark of the row whose column holds the value.
    static int rowOf(GrigliaPrestazioni_F *form, const char *field, const QString &value)
    {
        const int index = form->baseGrid()->ColumnIndex(QString::fromLatin1(field));
        for (int bookmark : bookmarks(form))
            if (grid(form)->column(index).cellValue(bookmark).toString() == value)
                return bookmark;
        ADD_FAILURE() << field << " " << value.toStdString() << " is not listed";
        return 0;
    }

    // The marks of the working services: "id:Frazione/ModificatoUtente", by id.
    static QStringList marks()
    {
        return lines(QStringLiteral("SELECT IDPrestazione || ':' || Frazione || '/' || ModificatoUtente FROM Prestazioni ORDER BY IDPrestazione"));
    }
    // A working service of one person; the person the client acts for as subject.
    int service(int client, const QVariantMap &columns = {}, int subject = 0)
    {
        return work.addService({WorkingServices::Person(client, subject)}, columns);
    }
    // Registers a working service in the archive; answers the highest archive row.
    int registra(int idPrestazione)
    {
        registraInArchivio(idPrestazione);
        return scalar(QStringLiteral("SELECT max(idPrestazione) FROM regarchPrestazioni")).toInt();
    }

    NavigatorDesk nav;
    WorkingServices work{databases()};
    TestEntryForm *entry = nullptr;
};
