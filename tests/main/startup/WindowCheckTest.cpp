#include "main/clients/RichiestaOmnigest_F.h"
#include "main/clients/TipoSoggetto_f.h"
#include "main/common/Progressivi.h"
#include "main/controls/Richiesta_F.h"
#include "main/firm/CodicePIN_f.h"
#include "main/ministry/EstremiSpedizione_f.h"
#include "main/ministry/RichiestaF24_F.h"
#include "main/staff/FiltroIncaricati_F.h"
#include "main/startup/MDIMain.h"
#include "main/users/frmRichiestaPassword.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/ErrorListDialog.h"
#include "platform/controls/LockWaitDialog.h"
#include "platform/data/DatabaseFailure.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormClass.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/NavigatorWindow.h"
#include "platform/report/VisualizzatorePdf.h"
#include "shared/system/FrmSceltaServer.h"
#include "tests/main/startup/StartupFixtures.h"
#include "tests/support/FirmFiles.h"
#include "tests/support/ScriptedInteraction.h"
#include "platform/navigator/IFormPrintable.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowCheck.h"
#include "tools/updatevarkv/FrmMain.h"
#include "tools/updatevarkv/FrmWait.h"
#include "tools/kvsettings/SettaggioPercorsi.h"
#include "tools/kvupgrade/frmAvviso.h"
#include "tools/kvupgrade/frmSetup.h"
#include "tools/kvupgrade/frmShell.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// A child window as it opens, then filled as an operator's record fills it.
int checkWindow(NavigatorWindow *shown, const QMdiArea *area, const QString &name)
{
    for (const QString &problem : WindowCheck::sizeProblems(shown, area) + WindowCheck::problems(shown->form()))
        ADD_FAILURE() << qPrintable(name) << ": " << qPrintable(problem);
    WindowCheck::savePicture(shown, name);
    WindowCheck::fill(shown->form());
    for (const QString &problem : WindowCheck::problems(shown->form()))
        ADD_FAILURE() << qPrintable(name) << " filled: " << qPrintable(problem);
    WindowCheck::savePicture(shown, name + QStringLiteral("-filled"));
    const bool oneSize = shown->windowFlags().testFlag(Qt::CustomizeWindowHint) && !shown->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
    if (!shown->isMaximized() && !oneSize) {
        // Maximised the controls grow with the window; restored they take their design again.
        for (const bool maximised : {true, false}) {
            maximised ? shown->showMaximized() : shown->showNormal();
            QApplication::processEvents();
            const QString state = maximised ? QStringLiteral(" maximised: ") : QStringLiteral(" restored: ");
            for (const QString &problem : WindowCheck::problems(shown->form()))
                ADD_FAILURE() << qPrintable(name) << " filled," << qPrintable(state) << qPrintable(problem);
            if (maximised)
                WindowCheck::savePicture(shown, name + QStringLiteral("-filled-maximised"));
        }
    }
    return 1;
}

// A dialog as it shows, then filled.
void checkDialog(QDialog *dialog, const QString &name)
{
    for (const QString &problem : WindowCheck::problems(dialog))
        ADD_FAILURE() << qPrintable(name) << ": " << qPrintable(problem);
    WindowCheck::savePicture(dialog, QStringLiteral("dialog-") + name);
    WindowCheck::fill(dialog);
    for (const QString &problem : WindowCheck::problems(dialog))
        ADD_FAILURE() << qPrintable(name) << " filled: " << qPrintable(problem);
    WindowCheck::savePicture(dialog, QStringLiteral("dialog-") + name + QStringLiteral("-filled"));
}

// The program started on an empty database folder (firm "Demo", its principal logged
// in), its main window as large as an operator's screen.
class EveryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installTemplates(firstStart(installation));
        installation.folder(QStringLiteral("normativa"));
        desk = ScriptedInteraction::install();
        window.MDIForm_Load();
        ASSERT_EQ(window.stato(), MDIMain::Stato::InEsecuzione) << qPrintable(desk->messages().join(QLatin1Char('\n')));
        // The start maximises the window on the screen; here the screen is the operator's.
        QApplication::processEvents();
        window.showNormal();
        window.setGeometry(0, 0, 1600, 1000);
        QApplication::processEvents();
        navigator = window.Nav();
        ASSERT_NE(navigator, nullptr);
        CommonApplication::instance().environment().settings()->item(QStringLiteral("PathLayouts"))
            .setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        CommonApplication::instance().environment().ReadFolders();
    }
    void TearDown() override
    {
        if (navigator)
            navigator->closeAll();
        CommonApplication::instance().databaseManager().Close();
    }

    QList<NavigatorWindow *> childWindows() const
    {
        QList<NavigatorWindow *> list;
        for (QMdiSubWindow *sub : navigator->mdiArea()->subWindowList())
            if (auto *shown = qobject_cast<NavigatorWindow *>(sub); shown && !shown->windowFlags().testFlag(Qt::FramelessWindowHint))
                list << shown;
        return list;
    }

    // Every button the toolbars show now has a picture of its own, not its drawn letters.
    void checkPictures(const QString &openedBy)
    {
        for (const QToolBar *toolbar : window.findChildren<QToolBar *>())
            for (const QAction *action : toolbar->actions())
                if (const QString key = action->property("pictureKey").toString(); !key.isEmpty() && !Navigator::hasPicture(key))
                    ADD_FAILURE() << qPrintable(openedBy) << ": the toolbar button " << qPrintable(action->objectName())
                                  << " has no picture of its own (" << qPrintable(key) << ")";
    }

    // Every child window open now, checked, pictured and closed.
    void checkAndClose(const QString &openedBy)
    {
        QApplication::processEvents();
        checkPictures(openedBy);
        for (NavigatorWindow *shown : childWindows()) {
            checked += checkWindow(shown, navigator->mdiArea(), openedBy + QLatin1Char('-') + shown->form()->objectName());
            // Filled, a data-entry window may ask whether its changes are to be dropped.
            desk->answer(Interaction::Yes);
            shown->close();
            QApplication::processEvents();
        }
        for (const auto &item : desk->shown())
            if (item.kind == QLatin1String("errors"))
                ADD_FAILURE() << qPrintable(openedBy) << " showed errors: " << qPrintable(item.text);
        desk = ScriptedInteraction::install();
    }

    TestInstallation installation;
    std::shared_ptr<ScriptedInteraction> desk;
    MDIMain window{installation.bin};
    Navigator *navigator = nullptr;
    int checked = 0;
};

// Any dialog a window opens on its own is checked too, then closed.
class DialogWatch
{
public:
    DialogWatch()
        : m_watch([this](QDialog &dialog) {
              checkDialog(&dialog, dialog.objectName());
              dialog.reject();
          })
    {
    }

private:
    WhenShown<QDialog> m_watch;
};

TEST_F(EveryWindow, OpensAtItsDesignSizeWithEveryTextReadable)
{
    DialogWatch dialogs;
    QStringList formsReached;
    DatabaseConnection &main = CommonApplication::instance().databaseManager().mainConnection();
    main.Execute(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, Denominazione) VALUES (1, 'Rossi Mario')"));
    const KvValue client = main.OpenRecordset(QStringLiteral("SELECT last_insert_rowid() AS id"))->value(QStringLiteral("id"));
    // A registration of that client in the archive, for the service card.
    main.Execute(QStringLiteral("INSERT INTO regarchSoggetti (idCodice, Denominazione, idStato) VALUES ('%1', 'ROSSI MARIO', 0)")
                     .arg(client.toString()));
    const KvValue archived = main.OpenRecordset(QStringLiteral("SELECT max(idSoggetto) AS id FROM regarchSoggetti"))->value(QStringLiteral("id"));
    main.Execute(QStringLiteral("INSERT INTO regarchPrestazioni (idProgressivo, Data, Descrizione, Importo, idStato, Multipla, idCliente) "
                                "VALUES ('000001', '20240315', 'CONSULENZA', 15000, 0, 1, '%1')")
                     .arg(client.toString()));
    const KvValue registration = main.OpenRecordset(QStringLiteral("SELECT last_insert_rowid() AS id"))->value(QStringLiteral("id"));
    // A firm record with its tax code, which the ministry communications need.
    main.Execute(QStringLiteral("INSERT INTO Studio (CodiceFiscale) VALUES ('RSSMRA80A01H501U')"));
    ModuloMain::SetIDStudio();
    main.Execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Prestazione, Violazione, Spedita) "
                                "VALUES (1, '20240315', 'CONSULENZA - Prestazione nr.000001:', 'Pagamento in contanti', 0)"));
    const KvValue communication = main.OpenRecordset(QStringLiteral("SELECT last_insert_rowid() AS id"))->value(QStringLiteral("id"));
    // An older suspicious-transaction report of that registration, for its printout.
    main.Execute(QStringLiteral("INSERT INTO sgnSegnalazioni (Anno, qaNumeroIdentificativo, qaDataSegnalazione) VALUES (2024, 1, '20240320')"));
    const KvValue report = main.OpenRecordset(QStringLiteral("SELECT last_insert_rowid() AS id"))->value(QStringLiteral("id"));
    // Print forms that print what their caller names, with a caller's parameters.
    const std::map<QString, std::vector<std::pair<const char *, KvValue>>> callerPrints{
        {QStringLiteral("schedasoggetto_prn"), {{"IDSoggetto", client}, {"TipoSoggetto", 1}}},
        {QStringLiteral("schedaprestazione_prn"), {{"IDProgressivo", registration}}},
        {QStringLiteral("NonConsolidati_Prn"), {{"Tipo", QStringLiteral("Soggetti")}}},
        {QStringLiteral("comunicazionimef_prn"), {{"IDComunicazione", communication}, {"DataSegnalazione", QStringLiteral("20240315")}}},
        {QStringLiteral("schedasoggettoRegarch_prn"), {{"IDSoggetto", archived}}},
        {QStringLiteral("segnalazioni_prn"), {{"IDSegnalazioni", report}, {"DataSegnalazione", QStringLiteral("20240320")}}},
    };
    checkPictures(QStringLiteral("menu"));
    for (const QString &name : MDIMain::classNames()) {
        QObject *object = nullptr;
        window.ExecuteClass(name, object);
        ErrorReporter::instance().Clear();
        if (!object)
            continue;
        if (const auto print = callerPrints.find(name); print != callerPrints.end()) {
            delete object;
            PrintRequest request = navigator->PrintObject(name);
            for (const auto &[key, value] : print->second)
                request.parameters()->item(QString::fromLatin1(key)).setValue(value);
            EXPECT_TRUE(request.Run()) << qPrintable(name);
            checkAndClose(name);
            continue;
        }
        auto *gridClass = dynamic_cast<IGridClass *>(object);
        // The firm deletion has no window: it only asks and tells.
        if (!gridClass && !dynamic_cast<IFormClass *>(object) && !dynamic_cast<IFormPrintable *>(object)) {
            delete object;
            continue;
        }
        if (gridClass)
            formsReached << gridClass->formAction();
        if (auto *formClass = dynamic_cast<IFormClass *>(object))
            formsReached << formClass->formAction();
        delete object;
        navigator->openClass(name);
        if (gridClass) {
            // The grid, then the data-entry window its "Nuovo" opens.
            const QList<NavigatorWindow *> grids = childWindows();
            if (!grids.isEmpty()) {
                checkPictures(name);
                checked += checkWindow(grids.first(), navigator->mdiArea(),
                                       QStringLiteral("%1-%2").arg(name, grids.first()->form()->objectName()));
                // Only a form that is built yet: the others answer that they are not available.
                QObject *entry = nullptr;
                if (auto *grid = grids.first()->form()->findChild<GridBase *>(); grid && !grid->gridClass()->formAction().isEmpty()) {
                    window.ExecuteForm(grid->gridClass()->formAction(), entry);
                    ErrorReporter::instance().Clear();
                    if (entry)
                        grid->NewRecord();
                }
                delete entry;
                grids.first()->close();
            }
        }
        checkAndClose(name);
    }
    // The forms no class opens are opened by their name.
    for (const QString &name : MDIMain::formNames()) {
        if (formsReached.contains(name, Qt::CaseInsensitive))
            continue;
        QObject *object = nullptr;
        window.ExecuteForm(name, object);
        ErrorReporter::instance().Clear();
        if (!object)
            continue;
        delete object;
        navigator->openForm(name);
        checkAndClose(name);
    }
    EXPECT_GT(checked, 5);
}

// The dialogs the windows and the start-up open, each as it first shows.
TEST_F(EveryWindow, DialogsShowEveryTextReadable)
{
    frmRichiestaPassword change;
    change.Modifica = true;
    change.Init();
    frmRichiestaPassword confirmation;
    confirmation.Modifica = false;
    confirmation.Init();
    CodicePIN_f pin;
    Richiesta_F date;
    Richiesta_F dateChange;
    dateChange.setScopo(Richiesta_F::Scopo::Variazione);
    Richiesta_F dateCancellation;
    dateCancellation.setScopo(Richiesta_F::Scopo::Eliminazione);
    RichiestaOmnigest_F consolidation;
    TipoSoggetto_f kind;
    FrmSceltaServer server;
    ErrorListDialog errors({ErrorEntry{ErrorNumbers::UserMessage, 0, QStringLiteral("Il codice fiscale non è valido."),
                                       QStringLiteral("Kestrova.Studio_f"), ErrorEntry::Failure, true}},
                           ErrorReporter::Presentation::Show, QString());
    LockWaitDialog waiting;
    KVUpgrade::frmSetup upgrade;
    KVUpgrade::frmShell runAs;
    KVUpgrade::frmAvviso notice;
    SettaggioPercorsi workstation(QStringLiteral(KV_BIN_DIR));
    waiting.setWait(DatabaseFailure::waiting(QStringLiteral("/mnt/server-dello-studio/archivi/Kestrova/001/Regarch001.mdb"), 29),
                    1000, 30000);
    // The wait for a helper program, with its "Annulla".
    LockWaitDialog helperWait;
    helperWait.setCancellable();
    helperWait.setWait(QStringLiteral("Esecuzione del programma qxprintertopdf in corso..."), 5000, 300000);
    UpdateVarKV::FrmMain updateChoice;
    EstremiSpedizione_f sending;
    RichiestaF24_F month;
    FiltroIncaricati_F attendees;
    // The program's own PDF viewer, with a letter of two pages.
    TempFolder pdfFolder;
    PdfText::write(pdfFolder.file(QStringLiteral("Lettera di incarico.pdf")), {QStringLiteral("Gentile cliente"), QStringLiteral("Distinti saluti")});
    VisualizzatorePdf viewer;
    QString viewerError;
    EXPECT_TRUE(viewer.apri(pdfFolder.file(QStringLiteral("Lettera di incarico.pdf")), viewerError)) << qPrintable(viewerError);
    UpdateVarKV::FrmWait updateWait;
    updateWait.setMessaggio(QStringLiteral("Attendere prego. Aggiornamento dei database in corso...\nStudio Associato Rossi e Bianchi"));
    const std::pair<QDialog *, const char *> dialogs[] = {
        {&change, "frmRichiestaPassword-change"}, {&confirmation, "frmRichiestaPassword-confirmation"},
        {&pin, "CodicePIN_f"}, {&date, "Richiesta_F"}, {&dateChange, "Richiesta_F-variazione"},
        {&dateCancellation, "Richiesta_F-elimina"}, {&consolidation, "RichiestaOmnigest_F"}, {&kind, "TipoSoggetto_f"}, {&server, "FrmSceltaServer"}, {&errors, "ErrorListDialog"},
        {&waiting, "LockWaitDialog"}, {&helperWait, "AttesaProgramma"}, {&updateChoice, "UpdateVarKV-FrmMain"}, {&updateWait, "UpdateVarKV-FrmWait"},
        {&upgrade, "frmSetup"}, {&runAs, "frmShell"}, {&notice, "frmAvviso"}, {&workstation, "SettaggioPercorsi"},
        {&sending, "EstremiSpedizione_f"}, {&month, "RichiestaF24_F"},
        {&attendees, "FiltroIncaricati_F"}, {&viewer, "VisualizzatorePdf"},
    };
    for (const auto &[dialog, name] : dialogs) {
        dialog->show();
        QApplication::processEvents();
        checkDialog(dialog, QString::fromLatin1(name));
        dialog->hide();
    }
}

} // namespace
