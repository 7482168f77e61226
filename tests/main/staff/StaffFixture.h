#pragma once

#include "main/common/TaxCode.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/frmGenericGrid.h"
#include "main/staff/Formazione_C.h"
#include "main/staff/Formazione_F.h"
#include "main/staff/Formazione_prn.h"
#include "main/staff/Incaricato_C.h"
#include "main/staff/Incaricato_Prn.h"
#include "main/staff/Incaricato_f.h"
#include "main/staff/FiltroIncaricati_F.h"
#include "main/staff/grdAvvenutaFormazione_C.h"
#include "main/staff/grdAvvenutaFormazione_F.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/ListView.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/navigator/GridBase.h"
#include "platform/report/ReportControl.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/PdfText.h"

#include <QAbstractItemModel>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A firm made by the real creation with its firm record, and a navigator that makes the
// staff windows by their names; printouts are written to PDF and read back.
class Staff : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        CommonApplication::instance().environment().ReadFolders();
        nav.host.classes[QStringLiteral("INCARICATO_C")] = [] { return new Incaricato_C; };
        nav.host.classes[QStringLiteral("INCARICATO_PRN")] = [] { return new Incaricato_Prn; };
        nav.host.forms[QStringLiteral("INCARICATO_F")] = [] { return new Incaricato_f; };
        nav.host.grids[QStringLiteral("INCARICATO_C")] = [] { return new frmGenericGrid; };
        nav.host.classes[QStringLiteral("FORMAZIONE_C")] = [] { return new Formazione_C; };
        nav.host.classes[QStringLiteral("FORMAZIONE_PRN")] = [] { return new Formazione_prn; };
        nav.host.forms[QStringLiteral("FORMAZIONE_F")] = [] { return new Formazione_F; };
        nav.host.grids[QStringLiteral("FORMAZIONE_C")] = [] { return new frmGenericGrid; };
        nav.host.classes[QStringLiteral("GRDAVVENUTAFORMAZIONE_C")] = [] { return new grdAvvenutaFormazione_C; };
        nav.host.grids[QStringLiteral("GRDAVVENUTAFORMAZIONE_C")] = [] { return new grdAvvenutaFormazione_F; };
        nav.navigator.setReportOutput({[this](QObject *report) {
                                           pdf = folder.file(QStringLiteral("stampa%1.pdf").arg(++printed));
                                           qobject_cast<ReportControl *>(report)->ExportPdf(pdf);
                                           text = PdfText::pages(pdf).join(QLatin1Char(' '));
                                       },
                                       {}});
    }
    void TearDown() override
    {
        discard();
        OpenedFirm::TearDown();
    }

    // The firm record as its form saves it, with or without the tax code.
    void firmRecord(const QString &codiceFiscale)
    {
        execute(QStringLiteral("INSERT INTO Studio (CodiceFiscale, Cognome, Nome) VALUES (?, 'Rossi', 'Mario')"), {codiceFiscale});
        folder.set(QStringLiteral("IDStudio"), scalar(QStringLiteral("SELECT max(IDStudio) FROM Studio")));
    }

    struct Person
    {
        QString codiceFiscale, nome, cognome, sede, ruolo;
        bool addetto = false;
    };
    static void type(QWidget *form, const Person &p)
    {
        const std::pair<const char *, QString> boxes[] = {{"QXCodiceFiscale", p.codiceFiscale}, {"Nome_T", p.nome},
                                                          {"Cognome_T", p.cognome},             {"Locazione_T", p.sede},
                                                          {"Ruolo_T", p.ruolo}};
        for (const auto &[name, value] : boxes)
            form->findChild<QXTextBox *>(QString::fromLatin1(name))->setText(value);
        form->findChild<CheckBox *>(QStringLiteral("Addetto_B"))->setChecked(p.addetto);
    }
    // The staff grid, opened through the navigator.
    frmGenericGrid *openStaff()
    {
        nav.navigator.openGrid(QStringLiteral("incaricato_c"));
        auto *grid = qobject_cast<frmGenericGrid *>(nav.navigator.activeForm());
        if (!grid)
            ADD_FAILURE() << errors().join(QLatin1Char('\n')).toStdString();
        return grid;
    }
    // Closes every window; an entry form left with typed values is emptied first, so
    // that closing it asks nothing.
    void discard()
    {
        if (auto *form = qobject_cast<Incaricato_f *>(active()))
            type(form, Person{});
        if (auto *form = qobject_cast<Formazione_F *>(active()))
            form->modifiche().bDatiModificati = false;
        nav.navigator.closeAll();
    }
    // A grid opened through the navigator.
    frmGenericGrid *openGrid(const char *name)
    {
        nav.navigator.openGrid(QString::fromLatin1(name));
        auto *grid = qobject_cast<frmGenericGrid *>(nav.navigator.activeForm());
        if (!grid)
            ADD_FAILURE() << errors().join(QLatin1Char('\n')).toStdString();
        return grid;
    }
    // A staff member written straight into the table; answers the key.
    static qint64 person(const QString &cognome, const QString &nome, bool addetto = false)
    {
        execute(QStringLiteral("INSERT INTO incaricato (CodiceFiscale, Nome, Cognome, Sede, Ruolo, AddettoSOS) "
                               "VALUES ('XXXXXX00A00X000X', ?, ?, 'Torino', 'Segreteria', ?)"),
                {nome, cognome, addetto ? 1 : 0});
        return scalar(QStringLiteral("SELECT max(IDIncaricato) FROM incaricato")).toLongLong();
    }
    QWidget *active() const { return nav.navigator.activeForm(); }
    // The save of the form in front, as the toolbar's button runs it.
    bool save()
    {
        auto *form = dynamic_cast<IFormDataEntry *>(active());
        return form && form->Save();
    }
    // What the error lists and message boxes showed, in order.
    QStringList shown() const
    {
        QStringList found;
        for (const auto &entry : desk->shown())
            if (entry.kind == QLatin1String("errors")) {
                for (const ErrorEntry &error : entry.entries)
                    if (error.number != ErrorNumbers::Abandoned)
                        found << error.description;
            } else {
                found << entry.text;
            }
        return found;
    }
    static int rowCount(QWidget *form)
    {
        QAbstractItemModel *rows = form->findChild<DataGrid *>(QStringLiteral("gridGeneric"))->model();
        while (rows->canFetchMore(QModelIndex()))
            rows->fetchMore(QModelIndex());
        return rows->rowCount();
    }


    NavigatorDesk nav;
    QString pdf;
    QString text;
    int printed = 0;
};
