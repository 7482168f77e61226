#pragma once

#include "main/controls/HoverControl.h"
#include "main/controls/frmGenericGrid.h"
#include "main/ministry/ComunicazioniMEF_f.h"
#include "main/ministry/ComunicazioniMef_Prn.h"
#include "main/ministry/F24_C.h"
#include "main/ministry/F24_F.h"
#include "main/ministry/InserimentoMEF_C.h"
#include "main/ministry/InserimentoMefGrid_F.h"
#include "main/ministry/mefEffettuate_C.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/SettingsCollection.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/navigator/PrintBase.h"
#include "platform/report/ReportControl.h"
#include "tests/support/ArchiveRegistration.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/PdfText.h"
#include "tests/support/WorkingServices.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A firm made by the real creation, its firm record copied into the archive, services
// registered through the archive engine, and a navigator that makes the ministry's
// windows by their names; printouts are written to PDF and read back.
class Ministero : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        Utility::PinVerificato = false;
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        CommonApplication::instance().environment().ReadFolders();
        nav.host.classes[QStringLiteral("INSERIMENTOMEF_C")] = [] { return new InserimentoMEF_C; };
        nav.host.classes[QStringLiteral("MEFEFFETTUATE_C")] = [] { return new mefEffettuate_C; };
        nav.host.classes[QStringLiteral("COMUNICAZIONIMEF_PRN")] = [] { return new ComunicazioniMef_Prn; };
        nav.host.classes[QStringLiteral("F24_C")] = [] { return new F24_C; };
        nav.host.forms[QStringLiteral("COMUNICAZIONIMEF_F")] = [] { return new ComunicazioniMEF_f; };
        nav.host.grids[QStringLiteral("INSERIMENTOMEF_C")] = [] { return new InserimentoMefGrid_F; };
        nav.host.grids[QStringLiteral("MEFEFFETTUATE_C")] = [] { return new frmGenericGrid; };
        nav.host.grids[QStringLiteral("F24_C")] = [] { return new F24_F; };
        nav.navigator.setReportOutput({[this](QObject *report) {
                                           pdf = folder.file(QStringLiteral("comunicazione%1.pdf").arg(++printed));
                                           qobject_cast<ReportControl *>(report)->ExportPdf(pdf);
                                           text = PdfText::pages(pdf).join(QLatin1Char(' '));
                                       },
                                       {}});
        execute(QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente, CodiceFiscale) VALUES (?, 1, ?)"),
                {PasswordHash::hash(QStringLiteral("12345")), QStringLiteral("RSSMRA70A01H501S")});
        folder.set(QStringLiteral("IDStudio"), scalar(QStringLiteral("SELECT max(IDStudio) FROM Studio")));
    }
    void TearDown() override
    {
        nav.navigator.closeAll();
        OpenedFirm::TearDown();
    }

    // The firm's data as the firm record's save copies them into the archive.
    static void firmInArchive()
    {
        execute(QStringLiteral("INSERT INTO regarchStudio (idCodice, CodiceFiscale, Cognome, Nome, idSesso, NascitaData, "
                               "NascitaComune, NascitaProvincia, DomicilioIndirizzo, DomicilioComune, DomicilioProvincia, "
                               "Telefono, Mail) VALUES ('1', 'RSSMRA70A01H501S', 'Rossi', 'Mario', 1, '19700101', 'Roma', "
                               "'RM', 'Via Po 1', 'Torino', 'TO', '011123456', 'studio@rossi.it')"));
    }
    // A working service of the persons given, registered; answers the highest archive row.
    int registra(const QList<WorkingServices::Person> &persons, const QVariantMap &columns = {})
    {
        registraInArchivio(work.addService(persons, columns));
        return scalar(QStringLiteral("SELECT max(idPrestazione) FROM regarchPrestazioni")).toInt();
    }

    InserimentoMefGrid_F *openSelection()
    {
        nav.navigator.openGrid(QStringLiteral("inserimentomef_c"));
        auto *form = qobject_cast<InserimentoMefGrid_F *>(nav.navigator.activeForm());
        if (!form)
            ADD_FAILURE() << errors().join(QLatin1Char(10)).toStdString() << nav.host.calls.join(QLatin1Char(32)).toStdString();
        return form;
    }
    static DataGrid *grid(QWidget *form) { return form->findChild<DataGrid *>(QStringLiteral("gridGeneric")); }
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
    // The bookmark of the line whose column holds the value.
    static int lineOf(InserimentoMefGrid_F *form, const char *field, const QString &value)
    {
        const int index = form->baseGrid()->ColumnIndex(QString::fromLatin1(field));
        for (int bookmark : bookmarks(form))
            if (grid(form)->column(index).cellValue(bookmark).toString() == value)
                return bookmark;
        ADD_FAILURE() << field << " " << value.toStdString() << " is not listed";
        return 0;
    }
    ComunicazioniMEF_f *communicationForm() const { return qobject_cast<ComunicazioniMEF_f *>(nav.navigator.activeForm()); }
    bool save()
    {
        const qsizetype before = desk->shown().size();
        nav.navigator.PressButton(Navigator::DataEntryToolbar, QStringLiteral("salva"));
        for (qsizetype i = before; i < desk->shown().size(); ++i)
            if (desk->shown().at(i).kind == QLatin1String("errors"))
                return false;
        return true;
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

    // The three communication tables, to compare before and after.
    static QStringList communications()
    {
        return lines(QStringLiteral("SELECT 'C', IDComunicazione, NumeroIdentificativo, Data, Destinatario, Prestazione, Violazione, "
                                    "Allegati, Spedita, DataSpedizione, NoteInvio FROM mefComunicazioni"))
               + lines(QStringLiteral("SELECT 'P', idComunicazione, idPrestazione FROM mefPrestazioniSegnalate ORDER BY 2, 3"))
               + lines(QStringLiteral("SELECT 'S', idComunicazione, qbCodiceFiscale, qbCognome, qbSesso FROM mefStudio"));
    }

    NavigatorDesk nav;
    WorkingServices work{databases()};
    QString pdf;
    QString text;
    int printed = 0;
};
