#pragma once

#include "main/reports/Segnalazioni_f.h"
#include "platform/os/KeyedCollection.h"
#include "platform/os/Windows1252.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/navigator/GridBase.h"
#include "platform/report/ReportControl.h"
#include "tests/main/services/ServiceFormFixture.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

// The firm of the service tests, with archive registrations made by the real engine and
// the older report form reached through the main window's dispatch.
class ReportForm : public ServiceForm
{
protected:
    void SetUp() override
    {
        ServiceForm::SetUp();
        // The addressee file lies beside the settings: each test has its own.
        programma = CommonApplication::instance().environment().programFolder();
        CommonApplication::instance().environment().setProgramFolder(folder.path());
        QFile::remove(Segnalazioni_f::percorsoDestinatario());
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        CommonApplication::instance().environment().ReadFolders();
        // The printouts are written to PDF and read back.
        navigator().setReportOutput({[this](QObject *report) {
                                         const QString file = folder.file(QStringLiteral("segnalazione%1.pdf").arg(++stampate));
                                         auto *control = qobject_cast<ReportControl *>(report);
                                         control->ExportPdf(file);
                                         stampa = PdfText::pages(file).join(QLatin1Char(' '));
                                     },
                                     {}});
        // The sending-details dialog stands in for the ministry's: it answers what the test asks.
        Segnalazioni_f::setApriEstremiSpedizione([this](QWidget *, Segnalazioni_f::EstremiSpedizione &estremi) {
            ++estremiAperti;
            estremiRicevuti = estremi;
            if (!estremiOk)
                return false;
            estremi = estremiNuovi;
            return true;
        });
    }
    void TearDown() override
    {
        for (QWidget *form : navigator().forms())
            if (auto *report = qobject_cast<Segnalazioni_f *>(form))
                report->modifiche().bDatiModificati = false;
        Segnalazioni_f::setApriEstremiSpedizione(nullptr);
        QFile::remove(Segnalazioni_f::percorsoDestinatario());
        CommonApplication::instance().environment().setProgramFolder(programma);
        ServiceForm::TearDown();
    }

    // The form as its openers hand it over: a state and a collection of ids without keys.
    Segnalazioni_f *openReport(int stato, const QList<int> &ids)
    {
        grid = std::make_unique<TestGridClass>();
        grid->setFormAction(QStringLiteral("Segnalazioni_f"));
        scelti = std::make_shared<KeyedCollection>();
        for (int id : ids)
            scelti->Add(KvValue(id));
        grid->parametersClass()->Add(QStringLiteral("StatoForm")).setValue(stato);
        grid->parametersClass()->Add(QStringLiteral("cltID")).setObject(scelti);
        // Both openers ask for an existing row, so that the navigator runs Read.
        navigator().RunDataEntryForm(1, grid.get());
        return qobject_cast<Segnalazioni_f *>(navigator().activeForm());
    }
    // Every row read, then the bookmark of the row whose field holds the value; -1 for none.
    static int bookmarkOf(DataGrid *grid, GridBase *base, const QString &field, int value)
    {
        QAbstractItemModel *model = grid->model();
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        const int column = base->ColumnIndex(field);
        for (int row = 0; row < model->rowCount(); ++row) {
            const int bookmark = grid->RowBookmark(row).toInt();
            if (grid->column(column).cellValue(bookmark).toInt() == value)
                return bookmark;
        }
        ADD_FAILURE() << "no row " << value;
        return -1;
    }
    template<class T> static T *child(QWidget *form, const char *name)
    {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(QWidget *form, const char *box) { return child<QXTextBox>(form, box)->textMaskered(); }
    static void writeAddressee(const QByteArray &bytes)
    {
        QFile file(Segnalazioni_f::percorsoDestinatario());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray addressee()
    {
        QFile file(Segnalazioni_f::percorsoDestinatario());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // A new report of the chosen rows, with its motive, saved from the toolbar.
    bool saveNew(const QList<int> &ids, const QString &data = QString())
    {
        Segnalazioni_f *form = openReport(0, ids);
        EXPECT_NE(form, nullptr);
        if (!form)
            return false;
        if (!data.isEmpty())
            child<QXTextBox>(form, "QXDataSegnalazione")->setText(data);
        child<QXTextBox>(form, "txtMotivoSegnalazione")->setText(QStringLiteral("Operazione anomala"));
        if (child<QXTextBox>(form, "QXDestinatario")->text().isEmpty())
            child<QXTextBox>(form, "QXDestinatario")->setText(QStringLiteral("UIF"));
        const bool saved = save();
        form->modifiche().bDatiModificati = false;
        navigator().closeAll();
        return saved;
    }

    std::shared_ptr<KeyedCollection> scelti;
    QString programma;
    int stampate = 0;
    QString stampa;
    int estremiAperti = 0;
    bool estremiOk = true;
    Segnalazioni_f::EstremiSpedizione estremiRicevuti, estremiNuovi;
};
