#pragma once

#include "main/clients/NonConsolidati_Prn.h"
#include "main/clients/SchedaSoggetto_Prn.h"
#include "platform/common/SettingsCollection.h"
#include "platform/report/ReportControl.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <utility>
#include <vector>

// A firm made by the real creation, the installation's layouts, and the navigator of a
// desk that makes the client print forms by their names; what it previews is written
// to PDF and read back.
class StampeSoggetti : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath)
            .setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        CommonApplication::instance().environment().ReadFolders();
        postazione.host.classes[QStringLiteral("SCHEDASOGGETTO_PRN")] = [] { return new SchedaSoggetto_Prn; };
        postazione.host.classes[QStringLiteral("NONCONSOLIDATI_PRN")] = [] { return new NonConsolidati_Prn; };
        postazione.navigator.setReportOutput({[this](QObject *report) {
                                             const QString file = folder.file(QStringLiteral("stampa%1.pdf").arg(++printed));
                                             auto *control = qobject_cast<ReportControl *>(report);
                                             control->ExportPdf(file);
                                             pages = PdfText::pages(file);
                                             lastFile = file;
                                             documentName = control->documentName();
                                         },
                                         {}});
    }

    // A row of the register from pairs of column and SQL literal; answers its id.
    static qint64 soggetto(const std::vector<std::pair<const char *, QString>> &columns)
    {
        QStringList names, values;
        for (const auto &[name, value] : columns) {
            names << QString::fromUtf8(name);
            values << value;
        }
        DatabaseConnection &main = CommonApplication::instance().databaseManager().mainConnection();
        main.Execute(QStringLiteral("INSERT INTO Soggetto (%1) VALUES (%2)").arg(names.join(u','), values.join(u',')));
        return main.OpenRecordset(QStringLiteral("SELECT last_insert_rowid() AS id"))->value(QStringLiteral("id")).toLongLong();
    }
    static void esegui(const QString &sql) { CommonApplication::instance().databaseManager().mainConnection().Execute(sql); }

    // Asks the navigator for the print form, sets its parameters and runs it, as the
    // client list's menu does; answers what the run answered.
    bool stampa(const QString &name, const std::vector<std::pair<const char *, KvValue>> &parameters)
    {
        pages.clear();
        PrintRequest request = postazione.navigator.PrintObject(name);
        if (!request.isValid())
            return false;
        for (const auto &[key, value] : parameters)
            request.parameters()->item(QString::fromLatin1(key)).setValue(value);
        return request.Run();
    }

    // The descriptions of the error lists shown.
    QStringList erroriMostrati() const
    {
        QStringList texts;
        for (const ScriptedInteraction::Shown &shown : desk->shown())
            for (const ErrorEntry &entry : shown.entries)
                texts << entry.description;
        return texts;
    }

    NavigatorDesk postazione;
    QStringList pages;   // of the last PDF
    QString lastFile;
    QString documentName;   // the name its file is saved under
    int printed = 0;
};
