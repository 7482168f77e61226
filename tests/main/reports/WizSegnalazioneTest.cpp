/*
 * Drives the wizard's form through its own handlers and boxes, then checks the boxes, the messages
 * shown and the rows written to the report tables. The fixture seeds the code lists, opens the
 * form through the navigator and scripts the look-up lists, which open and close inside the call
 * that asks for them. Changing step is what saves the step being left, so the usual path is to
 * open, fill the primary subject, move on, fill a step, save and read the tables. Answers and list
 * picks are queued before the action that needs them, because the question or list is over when
 * that action returns. Tests that loop over cases close the form at the end of a round, so that
 * the next one opens a new report.
 */
#include "main/controls/QXTextBox.h"
#include "main/reports/CampiSegnalazione.h"
#include "main/reports/WizSegnalazioneUIF_F.h"
#include "main/reports/Wizard_C.h"
#include "main/reports/XBRLDocument.h"
#include "main/reports/sosSegnalazioni_C.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/common/ZoomWindow.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RecordsetModel.h"
#include "platform/controls/WebBrowser.h"
#include "tests/main/services/ServiceFormFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZoomSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QListWidget>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <libxml/parser.h>

namespace {

// The firm of the service tests with a few code lists, the wizard reached through the
// main window's navigator, and the client and service lists answered by the tests.
class ReportWizard : public ServiceForm
{
protected:
    // The base set-up comes first: the settings and statements that follow already use its folder
    // and its firm.
    void SetUp() override
    {
        ServiceForm::SetUp();
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        folder.settings().Add(QStringLiteral("PathTemp"), Setting::TempPath).setValue(temp.path() + QStringLiteral("/"));
        // Reads the folders again once both paths are in the settings; read earlier, the
        // environment would not have the layouts and the temporary folder set here.
        CommonApplication::instance().environment().ReadFolders();
        // Emptied first, so that the lists hold just the codes inserted below: a test relies on 77
        // having no description.
        execute(QStringLiteral("DELETE FROM lckSosZoom"));
        execute(QStringLiteral("DELETE FROM lcksosCAB"));
        // Tipo tells one list from another, so a code may repeat: 01 is "Tipologia uno" under 17
        // and "Coniuge" under 25.
        execute(QStringLiteral("INSERT INTO lckSosZoom (Tipo, Codice, Descrizione) VALUES (7, 'PF', 'Persona fisica'),"
                               " (7, 'NPF', 'Persona non fisica'), (17, '01', 'Tipologia uno'), (25, '01', 'Coniuge')"));
        // An aggregate gives a row even when nothing matches, so a missing Roma shows as an empty
        // value and not as an empty result. With several rows named Roma the lowest id is taken.
        QString roma = value(QStringLiteral("SELECT min(IDComune) FROM lckComuni WHERE Descrizione = 'Roma'"));
        if (roma.isEmpty()) {
            execute(QStringLiteral("INSERT INTO lckComuni (IDComune, Descrizione, CAP) VALUES (990001, 'Roma', '00100')"));
            roma = QStringLiteral("990001");
        }
        // Roma is the one town given a CAB. A client living there gets 03205 on import, while
        // Milano and Paperopoli leave the box empty, which the import tests rely on.
        execute(QStringLiteral("INSERT INTO lcksosCAB (CAP, CAB, Comune, id_comune) VALUES ('00100', '03205', 'Roma', ?)"), {KvValue(roma.toInt())});
    }
    void TearDown() override
    {
        // The runner is shared by all zoom windows and its lambda holds this fixture's address, so
        // it must go before the fixture does.
        ZoomWindow::setRunner({});
        // What a test typed and left unsaved goes without the question.
        for (QWidget *form : navigator().forms())
            if (auto *wizard = qobject_cast<WizSegnalazioneUIF_F *>(form))
                wizard->modifiche().bDatiModificati = false;
        ServiceForm::TearDown();
    }

    static DatabaseManager &db() { return CommonApplication::instance().databaseManager(); }
    // Rows of a report's table in ID order, columns joined by "|".
    static QStringList rows(const char *table, const QString &columns, qint64 sos)
    {
        // Table and columns are put into the SQL text because names cannot be bound; the report's
        // id is bound. A null column becomes an empty cell, so a company without a surname reads
        // "3|0|NPF||Gamma Spa". An id without rows, such as the 0 of a report not yet made, gives
        // an empty list.
        QStringList found;
        auto rs = BoundStatement::open(db().regarchConnection(),
                                       QStringLiteral("SELECT %1 FROM %2 WHERE id_sosSegnalazione = ? ORDER BY ID")
                                           .arg(columns, db().TableName(QString::fromLatin1(table))),
                                       {KvValue(sos)});
        for (; !rs->eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fields().count(); ++i)
                cells << rs->field(i).value().toString();
            found << cells.join(QLatin1Char('|'));
        }
        return found;
    }
    static int reports()
    {
        // Counts the whole table and not one report, so headers that a test inserts by itself are
        // in the number too.
        return db().regarchConnection()
            .OpenRecordset(QStringLiteral("SELECT count(*) FROM %1").arg(db().TableName(QStringLiteral("sosSEGNALAZIONE"))))
            ->field(0).value().toInt();
    }

    WizSegnalazioneUIF_F *openNew()
    {
        // Opens the wizard by class name, as the navigator does, and takes the form that became
        // active. EXPECT is used because ASSERT returns without a value, which a function with a
        // result cannot do; a failure gives null, so callers assert on the result before using it.
        navigator().openClass(QStringLiteral("sosSegnalazioniNuova_C"));
        auto *form = qobject_cast<WizSegnalazioneUIF_F *>(navigator().activeForm());
        EXPECT_NE(form, nullptr) << errors().join(QLatin1Char('\n')).toStdString();
        return form;
    }
    WizSegnalazioneUIF_F *openRegistered(qint64 id)
    {
        // Kept in a member because the form is handed a bare pointer and goes on living after this
        // call. A second call destroys the earlier object, so a form opened on it has to be closed
        // first.
        registro = std::make_unique<sosSegnalazioni_C>();
        registro->parametersClass()->item(QStringLiteral("id_sos")).setValue(id);
        EXPECT_TRUE(navigator().RunDataEntryForm(1, registro.get())) << errors().join(QLatin1Char('\n')).toStdString();
        return qobject_cast<WizSegnalazioneUIF_F *>(navigator().activeForm());
    }
    // The next lists pick their first row whose column holds the value; every list's
    // values of that column are kept.
    void pick(const QString &column, const QString &wanted)
    {
        // Column and value are captured by copy, since the lambda runs long after pick has
        // returned. It stays in place for later lists until another pick or the tear-down replaces
        // it.
        ZoomWindow::setRunner([this, column, wanted](ZoomWindow &window) {
            auto *model = static_cast<RecordsetModel *>(window.list()->model());
            // The model loads its rows in blocks; without fetching them all, rowCount would cover
            // the loaded part and a row further down would look missing.
            while (model->canFetchMore(QModelIndex()))
                model->fetchMore(QModelIndex());
            int index = -1;
            const QStringList names = model->columnNames();
            for (int i = 0; i < names.size(); ++i)
                if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
                    index = i;
            // ASSERT inside the lambda leaves the lambda and not the test: the list then closes
            // without a pick and the test goes on with the failure recorded.
            ASSERT_GE(index, 0) << column.toStdString();
            // Emptied as a list opens, so after several imports it holds the values of the latest
            // list.
            listed.clear();
            int chosen = -1;
            for (int row = 0; row < model->rowCount(); ++row) {
                listed << model->value(row, index).toString();
                // The first match wins, but the loop runs on to the end because tests also check
                // which values were listed and which were not.
                if (chosen < 0 && listed.last() == wanted)
                    chosen = row;
            }
            // Without a match the window is not accepted, so the import goes on as if the operator
            // had closed the list.
            if (chosen < 0)
                return;
            window.list()->setCurrentIndex(model->index(chosen, 0));
            window.accept();
        });
    }
    static void type(WizSegnalazioneUIF_F *form, const QList<QPair<const char *, QString>> &values)
    {
        // Values go in one by one in the given order, and the order matters: the legal nature
        // decides which page and link box apply, so it comes first. A box may appear twice to
        // imitate a change of mind. setText sends no key events, so tests about typing use real
        // keys instead.
        for (const auto &[box, text] : values)
            form->campo(QString::fromLatin1(box))->setText(text);
    }
    static QString text(WizSegnalazioneUIF_F *form, const char *box) { return form->campo(QString::fromLatin1(box))->text(); }
    // Pages are numbered from 1, like the step values of the form, so the result compares directly
    // with them.
    static int step(WizSegnalazioneUIF_F *form) { return form->wizard().PaginaCorrente()->Indice; }
    static ListView *list(WizSegnalazioneUIF_F *form) { return form->findChild<ListView *>(QStringLiteral("Soggetti_LV")); }
    static void select(WizSegnalazioneUIF_F *form, const QString &key)
    {
        // Keys are the subject's number followed by K, such as "2K". A key that is not in the list
        // leaves the selection as it was.
        ListView *view = list(form);
        for (int row = 0; row < view->count(); ++row)
            if (view->key(row) == key)
                view->setCurrentItem(view->topLevelItem(row));
    }
    // A primary subject typed on step 1 and saved by moving to step 2.
    static void primary(WizSegnalazioneUIF_F *form)
    {
        // Needs step 1 on screen. The step change is what writes the data: it makes the report's
        // row, which gives the form an id other than 0, and the subject with number 1.
        type(form, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Neri")}, {"Nome_T", QStringLiteral("Ugo")}});
        form->Step_LV_ItemClick(WizSegnalazioneUIF_F::Soggetti);
    }
    // A linked subject added on step 2 and saved by entering the step again.
    static void linked(WizSegnalazioneUIF_F *form, const QList<QPair<const char *, QString>> &values)
    {
        // Needs step 2 on screen. Clicking the step already shown works as a save: the new subject
        // is written and the form is back at the list, ready for another call.
        form->BtnNuovo_Click();
        type(form, values);
        form->Step_LV_ItemClick(WizSegnalazioneUIF_F::Soggetti);
    }

    // PathTemp points here, which keeps the temporary files of a test in a folder of its own.
    TempFolder temp;
    // Owns the register object behind a form opened by openRegistered; it must live as long as
    // that form.
    std::unique_ptr<sosSegnalazioni_C> registro;
    // The values of the picked column from the latest list, filled by the runner that pick
    // installs.
    QStringList listed;
};

// A report made step by step on a firm of the real creation: a client imported as the
// primary subject, two linked subjects added and one removed, a split group's service
// imported as the operation, then saved complete, reopened from the register and exported.
TEST_F(ReportWizard, AReportIsMadeStepByStepReopenedFromTheRegisterAndExported)
{
    // Two services of 6000 euro for the same client, twelve days apart, which the archive run is
    // to join into one split group.
    QList<int> services;
    for (const char *date : {"20240310", "20240322"})
        services << work->addService({{bianchi}}, {{"ImportoEuro", 6000.0}, {"DataRegistrazione", date}});
    auto engine = Regarch::createManager();
    engine->SalvaRegistrazioni(services, true);
    ASSERT_FALSE(engine->lastCallFailed()) << errors().join(QLatin1Char('\n')).toStdString();
    // Messages left by the archive run are dropped, so that what errors() prints from here on
    // belongs to the wizard.
    ErrorReporter::instance().Clear();
    auto range = BoundStatement::open(db().regarchConnection(),
                                      QStringLiteral("SELECT min(Data), max(Data), count(*) FROM %1 WHERE idStato IN (0, 1, 4) AND idFrazione <> 0")
                                          .arg(db().TableName(QStringLiteral("regarchPrestazioni"))), {});
    // Both services must carry a group number other than 0. Without the group the checks on its
    // first and last date would prove nothing.
    ASSERT_EQ(range->field(2).value().toInt(), 2) << "the split group is in force";
    // The table holds dates like 20240310 while the boxes show them for reading. The converted
    // values are compared with the boxes, the raw ones with the tables further down.
    const QString prima = CommonApplication::instance().utility().DateToDisplay(range->field(0).value().toString());
    const QString ultima = CommonApplication::instance().utility().DateToDisplay(range->field(1).value().toString());

    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(step(f), 1);
    // Opening the wizard writes nothing: the id stays 0 and the table empty until a first step is
    // saved.
    EXPECT_EQ(f->idSegnalazione(), 0);
    EXPECT_EQ(reports(), 0);

    // Step 1: the client imported.
    pick(QStringLiteral("idsoggetto"), QString::number(bianchi));
    // The argument is the step that asks: 1 opens the client list, 3 the list of services and
    // archive rows.
    f->Importa_B_Click(1);
    EXPECT_EQ(text(f, "Cognome_T"), "Bianchi");
    EXPECT_EQ(text(f, "Nome_T"), "Luca");
    EXPECT_EQ(text(f, "NaturaGiuridica_T"), "PF");
    EXPECT_EQ(text(f, "Sesso_T"), "M");
    EXPECT_EQ(text(f, "DataNascita_T"), "01/01/1980");
    EXPECT_EQ(text(f, "Comune_T"), "03205") << "the CAB of the residence";
    EXPECT_EQ(text(f, "TipoDocumento_T"), "01");
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("dZoom_L33"))->text(), "Persona fisica");

    // Step 2: two linked subjects, the first removed again.
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Soggetti);
    // Leaving step 1 has made the report and its primary subject, number 1. The linked subjects
    // are therefore numbered from 2, which gives the keys 2K, 3K and 4K.
    ASSERT_NE(f->idSegnalazione(), 0);
    EXPECT_EQ(f->progSoggettoPrimario(), 1);
    linked(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Verdi")}, {"Nome_T", QStringLiteral("Anna")},
               {"LegameSoggettoPF_T", QStringLiteral("01")}});
    // Typed as a person first: the link's code follows the page of the kind it ends with.
    linked(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"LegameSoggettoPF_T", QStringLiteral("05")},
               {"NaturaGiuridica_T", QStringLiteral("NPF")}, {"Denominazione_T", QStringLiteral("Gamma Spa")},
               {"LegameSoggettoNPF_T", QStringLiteral("02")}});
    linked(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Gialli")}, {"Nome_T", QStringLiteral("Rino")},
               {"LegameSoggettoPF_T", QStringLiteral("03")}});
    ASSERT_EQ(list(f)->count(), 3);
    EXPECT_EQ(QStringList({list(f)->key(0), list(f)->key(1), list(f)->key(2)}), QStringList({"2K", "3K", "4K"}));
    select(f, QStringLiteral("2K"));
    // Queued before the click because the question is asked and answered inside it.
    desk->answer(Interaction::Yes);
    f->BtnElimina_Click();
    ASSERT_EQ(list(f)->count(), 2);
    // Numbers are not closed up after a removal: 3K and 4K keep theirs, and the tables below hold
    // subjects 1, 3 and 4.
    EXPECT_EQ(list(f)->key(0), "3K");

    // Step 3: the split group's archive row.
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Operazione);
    pick(QStringLiteral("archivio"), QStringLiteral("1"));
    f->Importa_B_Click(3);
    EXPECT_EQ(text(f, "DataContabilePrima_T"), prima);
    EXPECT_EQ(text(f, "DataContabileUltima_T"), ultima);
    // Guards the two checks above: with equal dates they would also pass if the boxes were
    // swapped.
    EXPECT_NE(prima, ultima);
    // 999 is the code that brings up the note button, and the note belongs to this link: it ends
    // in the DESCRIZIONE of the same row.
    type(f, {{"LegameOperazione_T", QStringLiteral("999")}});
    f->Note_B_Click(3);
    // While the note's editor is open the step list is disabled, so the step cannot be left with a
    // note half written. OK closes the editor and gives the list back.
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("Step_LV"))->isEnabled());
    type(f, {{"Note_T0", QStringLiteral("Delegato di fatto")}});
    f->OK_B_Click();
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("Step_LV"))->isEnabled());

    // Steps 4 to 7: relationship, header and both notes.
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Rapporto);
    type(f, {{"NumeroRapporto_T", QStringLiteral("R-77")}, {"Segnalante_T", QStringLiteral("SI")},
             {"DataAccensione_T", QStringLiteral("01/02/2024")}, {"LegameRapporto_T", QStringLiteral("01")}});
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Segnalazione);
    type(f, {{"CodiceSegnalante_T", QStringLiteral("SEGN01")}});
    // More than three hundred characters with two line breaks, to show that neither the length nor
    // the breaks cost the note a part on its way to the table and back.
    const QString lunga = QStringLiteral("Versamenti in contanti ripetuti.\n") + QString(300, QLatin1Char('x')) + QStringLiteral("\nFine.");
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::MotiviSospetto);
    // Steps 6 and 7 write through this same box, so the text has to be set while its own step is
    // current.
    f->campo(QStringLiteral("Richiesta_T"))->setText(lunga);
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::OperativitaSospette);
    f->campo(QStringLiteral("Richiesta_T"))->setText(QStringLiteral("Frazionamento"));

    // Step 8: the checker's page.
    QString page;
    // Connected before the step is entered, since entering it is what sends the browser to the
    // page. The page's address is not known beforehand and is taken from the signal.
    QObject::connect(f->findChild<WebBrowser *>(QStringLiteral("WebBrowser1")), &WebBrowser::BeforeNavigate2,
                     [&page](const QString &url, const QByteArray &, bool &) { page = QUrl(url).toLocalFile(); });
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Verifica);
    // The page may come after the click has returned, so the event loop runs until the address
    // arrives, for at most twenty seconds.
    EXPECT_TRUE(QTest::qWaitFor([&page] { return !page.isEmpty(); }, 20000));
    EXPECT_TRUE(page.endsWith(QStringLiteral(".html"))) << page.toStdString();
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << page.toStdString();
    EXPECT_TRUE(html.readAll().contains("Nessuna anomalia")) << "the report is complete";

    // The number of messages so far; a complete report must be saved without adding one.
    const int asked = static_cast<int>(desk->shown().size());
    EXPECT_TRUE(f->Save());
    EXPECT_EQ(desk->shown().size(), asked) << shownMessages();
    EXPECT_EQ(shownErrors(), QStringList());
    // Read before closeAll, because the form may not be used after it and the id is needed for all
    // the table checks.
    const qint64 id = f->idSegnalazione();
    navigator().closeAll();

    // The tables.
    EXPECT_EQ(reports(), 1);
    // Joining with || makes the whole value null if one part is null, so a missing number, year or
    // code fails the comparison. As the first report of the year it has number 1.
    auto header = BoundStatement::open(db().regarchConnection(),
                                       QStringLiteral("SELECT IDSOS_PROG || '|' || IDSOS_ANNO || '|' || CODICE_SEGNALANTE FROM %1 WHERE ID = ?")
                                           .arg(db().TableName(QStringLiteral("sosSEGNALAZIONE"))), {KvValue(id)});
    EXPECT_EQ(header->field(0).value().toString(), QStringLiteral("1|%1|SEGN01").arg(QDate::currentDate().year()));
    EXPECT_EQ(rows("sosSOGGETTO", QStringLiteral("PROG_SOGGETTO, soggettoprimario, NATURA_GIURIDICA, PF_COGNOME, NPF_DENOMINAZIONE"), id),
              QStringList({"1|1|PF|Bianchi|", "3|0|NPF||Gamma Spa", "4|0|PF|Gialli|"}));
    // Rows come in ID order, so the first is the primary subject; it remembers the client it was
    // imported from.
    EXPECT_EQ(rows("sosSOGGETTO", QStringLiteral("originesoggetto"), id).value(0), QString::number(bianchi));
    // The company's link is 02. The 05 typed while it was still a person has left no trace,
    // because the code saved is that of the page for the final legal nature.
    EXPECT_EQ(rows("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC, TIPO_LEGAME_SOGG_SOGG"), id),
              QStringList({"1|3|02", "1|4|03"}));
    // The amount is the 6000 of one service and not the 12000 of the group; the group shows in the
    // first and last date. The operation's own date is that of the first service, 20240310.
    EXPECT_EQ(rows("sosOPERAZIONE", QStringLiteral("PROG_OPERAZIONE, IMPORTO_OPERAZ, COD_VALUTA, DATA_CONT_OPERAZ, DATA_CONT_PRIMA_C, DATA_CONT_ULTIMA_C"), id),
              QStringList({"1|6000|242|20240310|" + range->field(0).value().toString() + "|" + range->field(1).value().toString()}));
    EXPECT_EQ(rows("sosOPERAZIONE_SOGGETTO", QStringLiteral("PROG_OPERAZIONE, PROG_SOGGETTO, TIPO_LEGAME_OPER_SOGG, DESCRIZIONE"), id),
              QStringList({"1|1|999|Delegato di fatto"}));
    EXPECT_EQ(rows("sosRAPPORTO", QStringLiteral("PROG_RAPPORTO, NUMERO_RAPPORTO, RAPP_PRESSO_SEGN"), id), QStringList({"1|R-77|SI"}));
    EXPECT_EQ(rows("sosRAPPORTO_SOGGETTO", QStringLiteral("PROG_RAPPORTO, PROG_SOGGETTO, TIPO_LEGAME_RAPP_SOGG"), id), QStringList({"1|1|01"}));
    EXPECT_EQ(rows("sosNOTA", QStringLiteral("PROG_NOTA, TIPO_NOTA"), id), QStringList({"1|01", "2|02"}));
    // The line feeds set in the box come back from the table as CR LF.
    const QString stored = rows("sosNOTA", QStringLiteral("TESTO_NOTA"), id).value(0);
    EXPECT_EQ(stored, QString(lunga).replace(QLatin1String("\n"), QLatin1String("\r\n")));

    // Reopened from the register: every step shows it again.
    WizSegnalazioneUIF_F *again = openRegistered(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(step(again), 1);
    EXPECT_EQ(text(again, "Cognome_T"), "Bianchi");
    again->Step_LV_ItemClick(WizSegnalazioneUIF_F::Soggetti);
    ASSERT_EQ(list(again)->count(), 2);
    EXPECT_EQ(list(again)->topLevelItem(0)->text(1), "Gamma Spa");
    // Subject 3 is the company, so the link must come back in the box of the company page.
    select(again, QStringLiteral("3K"));
    again->BtnModifica_Click();
    EXPECT_EQ(text(again, "LegameSoggettoNPF_T"), "02");
    again->Step_LV_ItemClick(WizSegnalazioneUIF_F::Operazione);
    EXPECT_EQ(text(again, "DataContabilePrima_T"), prima);
    EXPECT_EQ(text(again, "LegameOperazione_T"), "999");
    EXPECT_EQ(text(again, "Note_T0"), "Delegato di fatto");
    again->Step_LV_ItemClick(WizSegnalazioneUIF_F::Rapporto);
    EXPECT_EQ(text(again, "NumeroRapporto_T"), "R-77");
    again->Step_LV_ItemClick(WizSegnalazioneUIF_F::Segnalazione);
    EXPECT_EQ(text(again, "CodiceSegnalante_T"), "SEGN01");
    // A report opened from the register keeps its year locked, while the header test types one
    // into a new report.
    EXPECT_FALSE(again->campo(QStringLiteral("Anno_T"))->isEnabled());
    again->Step_LV_ItemClick(WizSegnalazioneUIF_F::MotiviSospetto);
    EXPECT_EQ(text(again, "Richiesta_T"), stored) << "the box gives its lines with CR LF";
    again->Step_LV_ItemClick(WizSegnalazioneUIF_F::OperativitaSospette);
    EXPECT_EQ(text(again, "Richiesta_T"), "Frazionamento");
    navigator().closeAll();
    // The walk above entered the steps one after another, and a step change is also a saving
    // point. The numbers must be those stored before it, without doubles or gaps filled.
    EXPECT_EQ(rows("sosSOGGETTO", QStringLiteral("PROG_SOGGETTO"), id), QStringList({"1", "3", "4"})) << "reading wrote nothing new";
    EXPECT_EQ(rows("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_SEC"), id), QStringList({"3", "4"}));
    EXPECT_EQ(rows("sosOPERAZIONE", QStringLiteral("PROG_OPERAZIONE"), id), QStringList({"1"}));

    // The export of the report.
    XBRLDocument document;
    document.TemplatesPath = QStringLiteral(KV_BIN_DIR "/layouts/TASSONOMIA_SOS_20110316");
    ASSERT_TRUE(document.LoadFromDB(id)) << errors().join(QLatin1Char('\n')).toStdString();
    // The primary subject and the two linked ones that were not removed.
    EXPECT_EQ(document.Soggetti().Count(), 3);
    document.Genera(XBRLDocument::Istanza | XBRLDocument::Foglio | XBRLDocument::NellaCartellaDiLavoro);
    // libxml takes the path as plain bytes, so it goes through the platform's own file name
    // encoding.
    const QByteArray instance = QFile::encodeName(document.TempFolder() + QStringLiteral("/ISTANZAXBRL.xbrl"));
    // Gives null when the file is missing or not well-formed. XML_PARSE_NONET keeps the parser
    // from fetching anything over the network. The check is on the XML syntax and not on the
    // taxonomy.
    xmlDocPtr parsed = xmlReadFile(instance.constData(), nullptr, XML_PARSE_NONET);
    EXPECT_NE(parsed, nullptr) << instance.constData();
    xmlFreeDoc(parsed);
    EXPECT_EQ(shownErrors(), QStringList()) << shownErrors().join(QLatin1Char(10)).toStdString();
}

// The arrows, the subject tabs and the link field of the subject pages.
// The check and the export name a field by the caption the wizard shows beside its box.
TEST_F(ReportWizard, AFieldIsNamedByTheCaptionBesideItsBox)
{
    WizSegnalazioneUIF_F *form = openNew();
    ASSERT_NE(form, nullptr);
    // Counts the captions really compared. Boxes outside a grid are passed over, so without the
    // minimum at the end the test would also pass if it had compared nothing.
    int compared = 0;
    for (const char *table : {"sosSEGNALAZIONE", "sosSOGGETTO", "sosOPERAZIONE", "sosOPERAZIONE_SOGGETTO", "sosRAPPORTO",
                              "sosRAPPORTO_SOGGETTO", "sosNOTA"})
        for (const auto &[column, name] : CampiSegnalazione::colonne(QString::fromLatin1(table))) {
            QXTextBox *box = form->campo(name);
            auto *grid = qobject_cast<QGridLayout *>(box->parentWidget()->layout());
            if (!grid)
                continue;   // a link's note, in its own editor
            int row, at, rows, columns;
            // The caption is taken from the cell just left of the box in the same row: a box in
            // column 3 has its label in column 2.
            grid->getItemPosition(grid->indexOf(box), &row, &at, &rows, &columns);
            auto *caption = qobject_cast<QLabel *>(grid->itemAtPosition(row, at - 1)->widget());
            ASSERT_NE(caption, nullptr) << column;
            // The description must open with the caption in guillemets followed by a bracket, so a
            // caption changed on the form alone makes this fail.
            EXPECT_TRUE(CampiSegnalazione::didascalia(QString::fromLatin1(table), QString::fromLatin1(column))
                            .startsWith(QStringLiteral("«") + caption->text() + QStringLiteral("» (")))
                << column << " " << caption->text().toStdString();
            ++compared;
        }
    EXPECT_GT(compared, 90);
}

// Walks the wizard to both ends and through its subject pages. The arrows stop at the first and
// last step, and the second tab leads to a different page according to the legal nature.
TEST_F(ReportWizard, TheArrowsAndTabsMoveWithinTheirBounds)
{
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    auto *tab = f->findChild<QWidget *>(QStringLiteral("Folder2"));
    EXPECT_TRUE(tab->isHidden()) << "no legal nature, no tabs";
    // On the first step the back arrow has nowhere to go and must leave the step as it is.
    f->Indietro_B_Click();
    EXPECT_EQ(step(f), 1);
    // Page 1 is common to both kinds; the second tab opens page 2 for PF and page 3 for NPF. Both
    // are tried on the same form, so the pages also have to follow a change of kind.
    for (const auto &[natura, page] : QList<QPair<QString, int>>{{"PF", 2}, {"NPF", 3}}) {
        type(f, {{"NaturaGiuridica_T", natura}});
        EXPECT_FALSE(tab->isHidden());
        f->Folder_Click(2);
        EXPECT_EQ(f->pagineSoggetto().PaginaCorrente()->Indice, page) << natura.toStdString();
        // isHidden tells whether this box itself was hidden and does not depend on its page being
        // on screen.
        EXPECT_TRUE(f->campo(page == 2 ? QStringLiteral("LegameSoggettoPF_T") : QStringLiteral("LegameSoggettoNPF_T"))->isHidden())
            << "the primary subject has no link";
        f->Folder_Click(1);
        EXPECT_EQ(f->pagineSoggetto().PaginaCorrente()->Indice, 1);
    }
    type(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Neri")}});
    // The forward arrow saves like the step list does; a legal nature and a surname are enough for
    // step 1 to be left.
    f->Avanti_B_Click();
    EXPECT_EQ(step(f), 2);
    f->BtnNuovo_Click();
    type(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}});
    f->Folder_Click(2);
    EXPECT_FALSE(f->campo(QStringLiteral("LegameSoggettoPF_T"))->isHidden()) << "a linked subject has its link";

    // Steps 6 and 7 share their page, read as the other note.
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::MotiviSospetto);
    // From 6 to 7 the frame on screen stays the same, so the note's number and its caption are
    // what show that the step has changed.
    f->Avanti_B_Click();
    EXPECT_EQ(step(f), WizSegnalazioneUIF_F::OperativitaSospette);
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("Frame6"))->isHidden());
    EXPECT_EQ(text(f, "Progressivo_T6"), "2");
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("dZoom_L5000"))->text(), "Descrizione dell'operatività sospetta");
    // The first click reaches step 8, the last; the second finds no further step and must change
    // nothing.
    f->Avanti_B_Click();
    f->Avanti_B_Click();
    EXPECT_EQ(step(f), WizSegnalazioneUIF_F::Verifica);
    EXPECT_EQ(shownErrors(), QStringList());
}

// What the operator is told, and what stays as it was.
TEST_F(ReportWizard, MistakesAreNamedAndChangeNothing)
{
    const QString natura = QStringLiteral("Non è possibile lasciare 'Natura Giuridica' non definito!");
    const QString primario = QStringLiteral("Occorre prima compilare la sezione del soggetto primario!");
    const QString nessuno = QStringLiteral("Non ci sono elementi selezionati.");
    struct Case
    {
        // Names the case in the trace of a failure.
        const char *what;
        std::function<void(WizSegnalazioneUIF_F *)> act;
        // An empty message means that nothing at all may be shown; an empty title is simply not
        // checked.
        QString message, title;
        // The step on screen and the number of reports after the action. The second also serves as
        // the number of subjects, because the one report these cases can make has its primary
        // subject and no other.
        int step, reports;
    };
    // The actions are lambdas, so that each case brings its own clicks. Those that call primary
    // first expect one report, the others none.
    const QList<Case> cases = {
        // An untouched step refuses its save and is left: nothing typed is lost.
        {"step 1 left without a legal nature", [](auto *f) { f->Step_LV_ItemClick(5); }, natura, QString(), 5, 0},
        {"step 2 before a primary subject", [](auto *f) { f->Step_LV_ItemClick(2); }, primario, QString(), 1, 0},
        {"step 3 before a primary subject", [](auto *f) { f->Step_LV_ItemClick(3); }, primario, QString(), 1, 0},
        {"step 4 before a primary subject", [](auto *f) { f->Step_LV_ItemClick(4); }, primario, QString(), 1, 0},
        {"Modifica with nothing selected", [](auto *f) { primary(f); f->BtnModifica_Click(); }, nessuno, QStringLiteral("Attenzione!!"), 2, 1},
        {"Nuovo left without a legal nature", [](auto *f) { primary(f); f->BtnNuovo_Click(); f->Step_LV_ItemClick(3); }, QString(), QString(), 3, 1},
        {"Elimina with nothing selected", [](auto *f) { primary(f); f->BtnElimina_Click(); }, nessuno, QStringLiteral("Attenzione!!"), 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Headers of the previous case go, so that the expected count starts from zero.
        db().regarchConnection().Execute(QStringLiteral("DELETE FROM %1").arg(db().TableName(QStringLiteral("sosSEGNALAZIONE"))));
        WizSegnalazioneUIF_F *f = openNew();
        ASSERT_NE(f, nullptr);
        // Messages shown up to here belong to the opening; the checks look at those after it.
        const int before = static_cast<int>(desk->shown().size());
        c.act(f);
        QStringList texts, titles;
        // A message may be the text of the box or an entry in its error list, so both are
        // collected and the expected one is looked for among them.
        for (int i = before; i < desk->shown().size(); ++i) {
            const auto &shown = desk->shown().at(i);
            titles << shown.title;
            texts << shown.text;
            for (const ErrorEntry &entry : shown.entries)
                texts << entry.description;
        }
        if (c.message.isEmpty())
            EXPECT_EQ(texts, QStringList());
        else
            EXPECT_TRUE(texts.contains(c.message)) << texts;
        if (!c.title.isEmpty()) {
            EXPECT_TRUE(titles.contains(c.title)) << titles;
        }
        EXPECT_EQ(step(f), c.step);
        EXPECT_EQ(reports(), c.reports);
        // When no report was made the id is 0 and the query finds no rows, which agrees with the 0
        // expected.
        EXPECT_EQ(rows("sosSOGGETTO", QStringLiteral("PROG_SOGGETTO"), f->idSegnalazione()).size(), c.reports);
        navigator().closeAll();
        ErrorReporter::instance().Clear();
    }

    // "Elimina" names the subject; No keeps it.
    WizSegnalazioneUIF_F *f = openNew();
    primary(f);
    linked(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Verdi")}, {"Nome_T", QStringLiteral("Anna")},
               {"LegameSoggettoPF_T", QStringLiteral("01")}});
    ASSERT_EQ(list(f)->count(), 1);
    select(f, QStringLiteral("2K"));
    // The name is taken as the list shows it, since the question must quote it in that form.
    const QString nome = list(f)->topLevelItem(0)->text(1);
    EXPECT_TRUE(nome.contains(QStringLiteral("Verdi"), Qt::CaseInsensitive)) << nome.toStdString();
    desk->answer(Interaction::No);
    f->BtnElimina_Click();
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Rimuovere dall'elenco ") + nome + QStringLiteral("?"));
    EXPECT_EQ(list(f)->count(), 1);
    // The refusal is checked in the table as well as in the list: the link to subject 2 is still
    // there.
    EXPECT_EQ(rows("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_SEC"), f->idSegnalazione()), QStringList({"2"}));

    // Save of the incomplete report: No shows the check, Yes accepts it.
    const QString incompleta = QStringLiteral("La segnalazione risulta incompleta!\r\nSi desidera continuare?");
    // The report has subjects but no operation or header data, so Save asks. No makes it return
    // false and takes the wizard to the check page, where the gaps can be read.
    desk->answer(Interaction::No);
    EXPECT_FALSE(f->Save());
    EXPECT_EQ(desk->shown().last().text, incompleta);
    EXPECT_EQ(step(f), WizSegnalazioneUIF_F::Verifica);
    // Yes accepts the gaps: the same report is saved as it is and Save returns true.
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(f->Save());
    EXPECT_EQ(desk->shown().last().text, incompleta);

    // Deleted by another workstation meanwhile: refused without the question, and the form stays.
    execute(QStringLiteral("DELETE FROM sosSEGNALAZIONE WHERE ID = %1").arg(f->idSegnalazione()));
    const qsizetype asked = desk->shown().size();
    // Cleared so that errors() can be compared with a list of exactly one message, the one this
    // Save adds.
    ErrorReporter::instance().Clear();
    EXPECT_FALSE(f->Save());
    // The missing row is found before the question about gaps: no answer is queued here and no
    // message box may appear.
    EXPECT_EQ(desk->shown().size(), asked);
    EXPECT_EQ(errors(), QStringList{Navigator::ElementoEliminato});
}

// An amount typed with the decimal comma reaches the report with its magnitude: the
// operation's amount, typed, and the report's total, pasted with its grouping.
TEST_F(ReportWizard, AnAmountTypedWithTheCommaKeepsItsMagnitude)
{
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    primary(f);
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Operazione);
    QXTextBox *amount = f->campo(QStringLiteral("Totale_T"));
    amount->edit()->setFocus();
    // The typed characters replace what the box holds; without the selection they would be added
    // to it.
    amount->edit()->selectAll();
    // Real key presses, because the way the box treats the comma key is what is tested and setText
    // would go round it.
    QTest::keyClicks(amount->edit(), QStringLiteral("1234,56"));
    EXPECT_EQ(amount->text(), QStringLiteral("1234,56"));
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Segnalazione);
    QXTextBox *total = f->campo(QStringLiteral("Importo_T"));
    total->edit()->setFocus();
    total->edit()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1.234.567,89"));
    QTest::keyClick(total->edit(), Qt::Key_V, Qt::ControlModifier);
    // The grouping points are kept in what is shown and must not be taken for decimals when the
    // value is stored.
    EXPECT_EQ(total->textMaskered(), QStringLiteral("1.234.567,89"));
    // With just a subject, an operation and a total the report is incomplete, so Save will ask.
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(f->Save());
    // The comma has become the decimal point of the database; if it were lost the column would
    // hold 123456.
    EXPECT_EQ(rows("sosOPERAZIONE", QStringLiteral("IMPORTO_OPERAZ"), f->idSegnalazione()), QStringList({"1234.56"}));
    auto header = BoundStatement::open(db().regarchConnection(),
                                       QStringLiteral("SELECT IMPORTO_TOT_OP_SOSP FROM %1 WHERE ID = ?")
                                           .arg(db().TableName(QStringLiteral("sosSEGNALAZIONE"))),
                                       {KvValue(f->idSegnalazione())});
    EXPECT_EQ(header->field(0).value().toDouble(), 1234567.89);
}

// The operation's amount and the report's total typed key by key are stored as the operator
// wrote them, or the step's save says why not; neither is ever negative.
TEST_F(ReportWizard, AmountsTypedKeyByKeyAreStoredAsTheyReadOrRefused)
{
    // A point followed by three digits groups thousands, so "1.234" is 1234, while "12.5" is
    // twelve and a half. Thirteen whole digits are the largest amount accepted and one more is
    // refused.
    const struct
    {
        const char *keys;
        // For a refused case the value is not compared, because nothing is read back.
        double stored;
        // Empty when the amount is to be saved, otherwise the message the save must show.
        const char *message;   // "%1" the caption
        // A negative amount is well written, so the box does not object and the step's save is
        // what refuses it. Text that is no number, or is out of range, is already refused by the
        // box.
        bool told = false;   // the box said why, at a key or when left
    } cases[] = {
        {"1.234,56", 1234.56, ""},
        {"1.234", 1234, ""},
        {"12.5", 12.5, ""},
        {"-5", 0, "Il campo [%1] non può essere negativo!"},
        {"1e300", 0, "Il campo [%1] non è valido: «1e300» non è un numero scritto con la virgola per i decimali (per esempio 1.234,56).",
         true},
        {"1.234.567.890,12", 1234567890.12, ""},
        {"9.999.999.999.999,99", 9999999999999.99, ""},
        {"99.999.999.999.999,99", 0,
         "Il campo [%1] non è valido: «99.999.999.999.999,99» è fuori dall'intervallo ammesso: un importo ha al massimo 13 cifre "
         "intere e 2 decimali.",
         true},
        {"1,2,3", 0, "Il campo [%1] non è valido: «1,2,3» non è un numero scritto con la virgola per i decimali (per esempio 1.234,56).",
         true},
    };
    // The two places where an amount is typed, each with the caption its messages use and the
    // column its value ends in.
    const struct
    {
        int step;
        const char *box, *caption, *table, *column;
    } doors[] = {
        {WizSegnalazioneUIF_F::Operazione, "Totale_T", "Importo", "sosOPERAZIONE", "IMPORTO_OPERAZ"},
        {WizSegnalazioneUIF_F::Segnalazione, "Importo_T", "Importo operazioni sospette", "sosSEGNALAZIONE", "IMPORTO_TOT_OP_SOSP"},
    };
    for (const auto &door : doors)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(door.box) + " " + c.keys);
            WizSegnalazioneUIF_F *f = openNew();
            ASSERT_NE(f, nullptr);
            primary(f);
            f->Step_LV_ItemClick(door.step);
            QXTextBox *amount = f->campo(QString::fromLatin1(door.box));
            QStringList refusals;
            // Collects what the box itself refuses, apart from what the save says later. The form
            // is the context object, so the connection ends with it.
            QObject::connect(amount, &QXTextBox::Refused, f, [&refusals](const QString &reason) { refusals << reason; });
            keys(amount, QString::fromLatin1(c.keys));
            EXPECT_EQ(!refusals.isEmpty(), c.told) << refusals.join(QLatin1Char(' ')).toStdString();
            ErrorReporter::instance().Clear();
            const QString message = *c.message ? QString::fromUtf8(c.message).arg(QLatin1String(door.caption)) : QString();
            // Queued just when the save should go through. In a refused case the question about
            // gaps is not reached and the answer would be left for another one.
            if (message.isEmpty())
                desk->answer(Interaction::Yes);   // the report is incomplete
            const bool saved = save();
            EXPECT_EQ(saved, message.isEmpty()) << shownMessages();
            if (saved) {
                // The total lies in the report's own row, found by ID; the operation has a row of
                // its own that points to the report.
                auto row = BoundStatement::open(db().regarchConnection(),
                                                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                    .arg(QLatin1String(door.column), db().TableName(QLatin1String(door.table)),
                                                         QLatin1String(door.step == WizSegnalazioneUIF_F::Segnalazione ? "ID" : "id_sosSegnalazione")),
                                                {KvValue(f->idSegnalazione())});
                ASSERT_FALSE(row->eof());
                EXPECT_EQ(row->field(0).value().toDouble(), c.stored);
            } else {
                EXPECT_TRUE(shownMessages().contains(message)) << shownMessages();
                // Checked for the operation alone: the header row already exists, made when the
                // primary subject was saved.
                if (door.step == WizSegnalazioneUIF_F::Operazione) {
                    EXPECT_EQ(rows(door.table, QStringLiteral("ID"), f->idSegnalazione()), QStringList()) << "nothing written";
                }
                desk->answer(Interaction::Yes);   // the refused step's typing is given up at the close
            }
            navigator().closeAll();
            ErrorReporter::instance().Clear();
        }
}

// A date paste the box will not take keeps the old value and says why; an amount pasted goes
// in as typed and is read when the box is left.
TEST_F(ReportWizard, APasteTheBoxWillNotTakeSaysWhy)
{
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    primary(f);
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Operazione);
    const struct
    {
        const char *box;
        // The text pasted, what the box shows once it has been left, and the reason it gives. A
        // refused amount stays to be corrected, while a refused date gives way to the old value,
        // here the empty mask.
        QString pasted, shown, reason;
    } cases[] = {
        {"Totale_T", QStringLiteral("1e300"), QStringLiteral("1e300"),
         QStringLiteral("«1e300» non è un numero scritto con la virgola per i decimali (per esempio 1.234,56).")},
        {"Totale_T", QString(20, QLatin1Char('9')), QString(20, QLatin1Char('9')),
         QStringLiteral("«99999999999999999999» è fuori dall'intervallo ammesso: un importo ha al massimo 13 cifre intere e 2 decimali.")},
        {"DataContabile_T", QStringLiteral("00/00/0000"), QStringLiteral("  /  /    "), QStringLiteral("«00/00/0000» non è una data.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        QXTextBox *box = f->campo(QString::fromLatin1(c.box));
        QStringList refusals;
        const auto connection = QObject::connect(box, &QXTextBox::Refused, [&refusals](const QString &reason) { refusals << reason; });
        // Focus events are sent straight to the inner edit, so that entering and leaving the box
        // do not depend on the window being active.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &in);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box->edit(), Qt::Key_V, Qt::ControlModifier);
        // An amount is read when its box is left, so without this event its refusal would not
        // arrive.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &out);
        EXPECT_EQ(box->textMaskered(), c.shown);
        // The whole list is compared, so a reason given twice, at the paste and again on leaving,
        // would fail.
        EXPECT_EQ(refusals, QStringList{c.reason});
        // Two cases use the same box, and the lambda refers to a list that ends with this round.
        // Left connected, it would write to that list in the next one.
        QObject::disconnect(connection);
    }
}

// A service's amount imported as the operation's keeps its size, whatever its decimals: a
// number of three decimals is no Italian number with a thousands point.
TEST_F(ReportWizard, AnAmountImportedFromAServiceKeepsItsMagnitude)
{
    // Three decimals on purpose: as text, "12.375" read the Italian way would be twelve thousand
    // three hundred and seventy-five.
    const int service = work->addService({{bianchi}}, {{"ImportoEuro", 12.375}});
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    // A primary subject is needed first, since step 3 cannot be entered without one.
    pick(QStringLiteral("idsoggetto"), QString::number(bianchi));
    f->Importa_B_Click(1);
    ASSERT_EQ(text(f, "Cognome_T"), "Bianchi");
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Operazione);
    pick(QStringLiteral("idprestazione"), QString::number(service));
    f->Importa_B_Click(3);
    // Makes sure that the service was in the list; otherwise a wrong amount could just mean that
    // nothing was picked.
    ASSERT_TRUE(listed.contains(QString::number(service))) << listed.join(QLatin1Char(' ')).toStdString();
    double amount = 0;
    // Reads the box by the same Italian rules it is written in, and fails on text that is no
    // number.
    ASSERT_TRUE(LocaleNumber::read(text(f, "Totale_T"), &amount)) << text(f, "Totale_T").toStdString();
    // The tolerance lets the box round to two decimals and still catches an amount a thousand
    // times too large.
    EXPECT_NEAR(amount, 12.375, 0.01) << text(f, "Totale_T").toStdString();
}

// The toolbar's save keeps the form open on its step: what is typed after it is saved too,
// into the same rows.
TEST_F(ReportWizard, ChangesTypedAfterASaveAreSavedWithTheStep)
{
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    primary(f);
    struct Case
    {
        int step;
        const char *box, *table, *column;
    };
    // One box for each of the steps tried, with the place where it is stored. Steps 1 and 2 share
    // box and column, which is why the values are renamed at the end of a round.
    for (const Case &c : {Case{1, "Cognome_T", "sosSOGGETTO", "PF_COGNOME"}, Case{2, "Cognome_T", "sosSOGGETTO", "PF_COGNOME"},
                          Case{4, "NumeroRapporto_T", "sosRAPPORTO", "NUMERO_RAPPORTO"},
                          Case{5, "CodiceSegnalante_T", "sosSEGNALAZIONE", "CODICE_SEGNALANTE"},
                          Case{6, "Richiesta_T", "sosNOTA", "TESTO_NOTA"}}) {
        SCOPED_TRACE(c.step);
        f->Step_LV_ItemClick(c.step);
        if (c.step == WizSegnalazioneUIF_F::Soggetti) {
            // The list of step 2 has no boxes to type in until a new subject is begun.
            f->BtnNuovo_Click();
            type(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Nome_T", QStringLiteral("Lia")}});
        }
        // Saved from the toolbar, then overwritten and saved by leaving the step. The second save
        // has to find the rows of the first and change them.
        type(f, {{c.box, QStringLiteral("Primo")}});
        desk->answer(Interaction::Yes);
        EXPECT_TRUE(f->Save());
        type(f, {{c.box, QStringLiteral("Secondo")}});
        f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Verifica);
        const QString where = c.step == WizSegnalazioneUIF_F::Segnalazione ? QStringLiteral("ID = ?") : QStringLiteral("id_sosSegnalazione = ?");
        QStringList values;
        // Looks for both words: "Primo" left behind means that the change was lost, two values
        // mean that the second save added a row.
        for (auto rs = BoundStatement::open(db().regarchConnection(),
                                            QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 IN ('Primo', 'Secondo')")
                                                .arg(QString::fromLatin1(c.column), db().TableName(QString::fromLatin1(c.table)), where),
                                            {KvValue(f->idSegnalazione())});
             !rs->eof(); rs->MoveNext())
            values << rs->field(0).value().toString();
        EXPECT_EQ(values, QStringList({"Secondo"}));
        // Takes both words out of the table, so that the round for step 2 does not find the
        // surname stored by step 1.
        BoundStatement::execute(db().regarchConnection(),
                                QStringLiteral("UPDATE %1 SET %2 = 'x' WHERE %2 IN ('Primo', 'Secondo')")
                                    .arg(db().TableName(QString::fromLatin1(c.table)), QString::fromLatin1(c.column)), {});
    }
    // After all the rounds there is still one row for each of these, so repeated saves have added
    // none.
    for (const char *table : {"sosSOGGETTI_SOGGETTI", "sosRAPPORTO", "sosRAPPORTO_SOGGETTO", "sosNOTA"})
        EXPECT_EQ(rows(table, QStringLiteral("ID"), f->idSegnalazione()).size(), 1) << table;
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(shownErrors(), QStringList());
}

// A header typed before anything else is written into the report's one row, under the
// number of the year typed.
TEST_F(ReportWizard, AHeaderSavedFirstKeepsItsYearAndNumberInOneRow)
{
    const int anno = QDate::currentDate().year() - 1;
    // The highest number is 4 in the year before this one and 9 in this one. The next ones are
    // therefore 5 and 10, and a number taken from the wrong year shows at once.
    BoundStatement::execute(db().regarchConnection(),
                            QStringLiteral("INSERT INTO %1 (IDSOS_PROG, IDSOS_ANNO) VALUES ('4', ?), ('9', ?)")
                                .arg(db().TableName(QStringLiteral("sosSEGNALAZIONE"))),
                            {KvValue(QString::number(anno)), KvValue(QString::number(anno + 1))});
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    // Step 1 is left untouched, so the header is the first thing this report saves and no row
    // exists yet.
    f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Segnalazione);
    EXPECT_EQ(text(f, "Progressivo_T5"), "10");
    type(f, {{"Anno_T", QString::number(anno)}, {"CodiceSegnalante_T", QStringLiteral("SEGN77")}});
    // Starts as true, so that the check below proves the handler itself accepted the year.
    bool cancel = true;
    // setText does not leave the box, so the validation that asks for the new number is set off by
    // hand.
    emit f->campo(QStringLiteral("Anno_T"))->Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(text(f, "Progressivo_T5"), "5") << "the next number of that year";
    desk->answer(Interaction::Yes);
    EXPECT_TRUE(f->Save());
    // The two rows inserted above and the new report.
    EXPECT_EQ(reports(), 3) << "one row for the new report";
    // The last part, 02, was not typed: it is the value the form gives by itself.
    auto row = BoundStatement::open(db().regarchConnection(),
                                    QStringLiteral("SELECT IDSOS_PROG || '|' || IDSOS_ANNO || '|' || CODICE_SEGNALANTE || '|' || IDSOS_MOD_INOLTRO FROM %1 WHERE ID = ?")
                                        .arg(db().TableName(QStringLiteral("sosSEGNALAZIONE"))),
                                    {KvValue(f->idSegnalazione())});
    EXPECT_EQ(row->field(0).value().toString(), QStringLiteral("5|%1|SEGN77|02").arg(anno));
}

// A date that does not exist or a year the registers cannot hold stops the step's save with
// the message, before the report's row is made; the year box renumbers nothing.
TEST_F(ReportWizard, AnImpossibleDateOrYearIsRefusedAtTheStepsSave)
{
    const int corrente = QDate::currentDate().year();
    // The first place takes the current year as the upper limit and the second the text typed,
    // filled in that order by the two arg calls.
    const QString anno = QStringLiteral("Il campo [Anno] deve essere un anno di quattro cifre dal 2006 al %1: «%2» non lo è.");
    struct Case
    {
        int step;
        const char *box;
        // Dates are typed as bare digits and the box's mask adds the slashes: 31021980 is shown,
        // and named in the message, as 31/02/1980.
        QString typed, message;
    };
    const QList<Case> cases = {
        {WizSegnalazioneUIF_F::Soggetto, "DataNascita_T", QStringLiteral("31021980"), QStringLiteral("La data [Data di nascita] «31/02/1980» non è valida.")},
        {WizSegnalazioneUIF_F::Operazione, "DataContabile_T", QStringLiteral("30022024"), QStringLiteral("La data [Data contabile] «30/02/2024» non è valida.")},
        {WizSegnalazioneUIF_F::Segnalazione, "Anno_T", QStringLiteral("209"), anno.arg(corrente).arg(QStringLiteral("209"))},
        {WizSegnalazioneUIF_F::Segnalazione, "Anno_T", QStringLiteral("-1"), anno.arg(corrente).arg(QStringLiteral("-1"))},
        {WizSegnalazioneUIF_F::Segnalazione, "Anno_T", QString::number(corrente + 1), anno.arg(corrente).arg(corrente + 1)},
        {WizSegnalazioneUIF_F::Segnalazione, "Anno_T", QStringLiteral("2005"), anno.arg(corrente).arg(QStringLiteral("2005"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        WizSegnalazioneUIF_F *f = openNew();
        ASSERT_NE(f, nullptr);
        // Fills the rest of the subject, so that the date is the one thing the save can object to.
        if (c.step == WizSegnalazioneUIF_F::Soggetto)
            type(f, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Neri")}});
        if (c.step == WizSegnalazioneUIF_F::Operazione)
            primary(f);
        if (c.step != WizSegnalazioneUIF_F::Soggetto)
            f->Step_LV_ItemClick(c.step);
        // Not always zero: for the operation the primary subject has already made the report.
        const int made = reports();
        const QString numero = text(f, "Progressivo_T5");
        // Types the text and leaves the box, which is when the year is checked and the number
        // would be renewed.
        tab(f->campo(QString::fromLatin1(c.box)), c.typed);
        if (c.step == WizSegnalazioneUIF_F::Segnalazione) {
            EXPECT_EQ(text(f, "Progressivo_T5"), numero) << "no number of a year out of range";
            EXPECT_EQ(shownMessages().count(c.message), 1) << "named as the box is left";
        }
        ErrorReporter::instance().Clear();
        EXPECT_FALSE(save());
        // The save must name the fault again by itself, even though the year was already refused
        // when its box was left.
        EXPECT_TRUE(shownMessages().contains(c.message)) << shownMessages();
        EXPECT_EQ(reports(), made) << "nothing written";
        EXPECT_EQ(rows("sosOPERAZIONE", QStringLiteral("ID"), f->idSegnalazione()), QStringList());
        QXTextBox *box = f->campo(QString::fromLatin1(c.box));
        // A year is compared as typed. A date that does not exist is asked for through
        // invalidDate, and the expected text is cut from between the guillemets of the message,
        // 31/02/1980 for the first case.
        EXPECT_EQ(c.step == WizSegnalazioneUIF_F::Segnalazione ? box->text() : box->invalidDate(),
                  c.step == WizSegnalazioneUIF_F::Segnalazione ? c.typed : c.message.section(QStringLiteral("«"), 1).section(QStringLiteral("»"), 0, 0))
            << "the input is kept";
        // The refused input is not saved: the close asks before it is lost.
        desk->answer(Interaction::Yes);
        navigator().closeAll();
        // The queued Yes must have been used up, which proves that the close asked.
        EXPECT_EQ(desk->pendingAnswers(), 0) << "the refused input went without a question";
        ErrorReporter::instance().Clear();
        // The next case compares with the number proposed for a new report, so no header may be
        // left over.
        db().regarchConnection().Execute(QStringLiteral("DELETE FROM %1").arg(db().TableName(QStringLiteral("sosSEGNALAZIONE"))));
    }
}

// A step whose save is refused is not left, however the operator moves on: its typing stays,
// nothing is written and the form still counts as changed.
TEST_F(ReportWizard, AStepWhoseSaveIsRefusedKeepsItsTypingWhicheverWayItIsLeft)
{
    // The ways off a step: the two arrows, the step list, and the focus handler behind the last
    // box.
    enum Way { Avanti, Indietro, StepList, TabTrap };
    const struct
    {
        int step;
        const char *box;
        // What is typed and what the box shows afterwards may differ: "-5" becomes "-5,00" because
        // it is a number, while "12,5,3" is none and stays as it is.
        const char *typed, *shown;
        Way way;
    } cases[] = {
        {WizSegnalazioneUIF_F::Operazione, "DataContabile_T", "30022024", "30/02/2024", Avanti},
        {WizSegnalazioneUIF_F::Operazione, "Totale_T", "-5", "-5,00", Indietro},
        {WizSegnalazioneUIF_F::Operazione, "Totale_T", "12,5,3", "12,5,3", StepList},
        {WizSegnalazioneUIF_F::Operazione, "DataContabile_T", "30022024", "30/02/2024", TabTrap},
        {WizSegnalazioneUIF_F::Segnalazione, "Anno_T", "209", "209", Avanti},
        {WizSegnalazioneUIF_F::Segnalazione, "Importo_T", "1.2345", "1.2345", StepList},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed + " " + std::to_string(c.way));
        WizSegnalazioneUIF_F *f = openNew();
        ASSERT_NE(f, nullptr);
        primary(f);
        f->Step_LV_ItemClick(c.step);
        ASSERT_EQ(step(f), c.step);
        const int made = reports();
        // A second box of the same step, filled with a good value, to show that a refusal does not
        // cost the operator the rest of the step.
        const char *other = c.step == WizSegnalazioneUIF_F::Operazione ? "NumeroOperazioni_T" : "CodiceSegnalante_T";
        tab(f->campo(QString::fromLatin1(other)), QStringLiteral("12"));
        keys(f->campo(QString::fromLatin1(c.box)), QString::fromLatin1(c.typed));
        ErrorReporter::instance().Clear();
        const qsizetype shown = desk->shown().size();
        switch (c.way) {
        case Avanti: f->Avanti_B_Click(); break;
        case Indietro: f->Indietro_B_Click(); break;
        case StepList: f->Step_LV_ItemClick(WizSegnalazioneUIF_F::Rapporto); break;
        case TabTrap: f->Focus_T_GotFocus(); break;
        }
        EXPECT_EQ(step(f), c.step) << "the step is not left";
        // Rows count from 0 and steps from 1. The list must not stay on the step asked for when
        // the form has not moved there.
        EXPECT_EQ(f->findChild<QListWidget *>(QStringLiteral("Step_LV"))->currentRow() + 1, c.step);
        EXPECT_GT(desk->shown().size(), shown) << "the refusal is shown";
        EXPECT_EQ(f->campo(QString::fromLatin1(c.box))->textMaskered().trimmed(), QString::fromLatin1(c.shown));
        EXPECT_EQ(text(f, other), QStringLiteral("12"));
        EXPECT_EQ(reports(), made) << "nothing written";
        // The flag is what makes closing ask; if the refused save cleared it, the typing would be
        // lost without a word.
        EXPECT_TRUE(f->modifiche().bDatiModificati) << "closing still asks";
        desk->answer(Interaction::Yes);
        navigator().closeAll();
        EXPECT_EQ(desk->pendingAnswers(), 0);
        ErrorReporter::instance().Clear();
    }
}

// The rules of the coded fields: the note buttons, the substitute's fields, the look-ups.
TEST_F(ReportWizard, CodedFieldsDriveTheirButtonsFieldsAndDescriptions)
{
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    auto *note = f->findChild<QWidget *>(QStringLiteral("Note_B3"));
    ASSERT_NE(note, nullptr);
    // The code must be 999 to the letter: a shorter one or one with a leading space hides the
    // button. The first round shows it, so the next ones also prove that it is hidden again.
    for (const auto &[code, shown] : QList<QPair<QString, bool>>{{"999", true}, {"99", false}, {" 999", false}}) {
        type(f, {{"LegameOperazione_T", code}});
        EXPECT_EQ(!note->isHidden(), shown) << code.toStdString();
    }
    // Only the capital S opens the two fields of a substitute report; the small letter counts as
    // another value.
    for (const auto &[tipo, enabled] : QList<QPair<QString, bool>>{{"S", true}, {"O", false}, {"s", false}}) {
        type(f, {{"TipoSegnalazione_T", tipo}});
        // isEnabledTo asks up to the form and leaves the form's own state out, so the answer is
        // about the box and the containers around it.
        EXPECT_EQ(f->campo(QStringLiteral("Motivo_T"))->isEnabledTo(f), enabled) << tipo.toStdString();
        EXPECT_EQ(f->campo(QStringLiteral("Protocollo_T"))->isEnabledTo(f), enabled) << tipo.toStdString();
    }
    auto *label = f->findChild<QLabel *>(QStringLiteral("dZoom_L0"));
    // Three outcomes are kept apart: a known code gives its description, an empty one or "0" gives
    // "Campo vuoto", and an unknown one such as 77 gives a blank label.
    for (const auto &[code, shown] : QList<QPair<QString, QString>>{{"01", "Tipologia uno"}, {"", "Campo vuoto"}, {"0", "Campo vuoto"}, {"77", ""}}) {
        type(f, {{"Tipologia_T", code}});
        EXPECT_EQ(label->text(), shown) << code.toStdString();
    }
}

// The client list leaves out the recycle bin; what the register lacks is left empty and
// the import goes on.
TEST_F(ReportWizard, TheClientImportSkipsTheBinAndLeavesMissingValuesEmpty)
{
    // State 5 puts this client in the recycle bin; she must not be listed.
    const int cestinato = work->addPerson({{"Cognome", "Grigi"}, {"Denominazione", "Grigi Ada"}, {"StatoSoggetto", 5}});
    // The town is not in the CAB list, so neither the residence nor the birthplace can be turned
    // into a code.
    const int lontano = work->addPerson({{"Cognome", "Blu"}, {"Nome", "Ivo"}, {"Denominazione", "Blu Ivo"}, {"ComuneResidenza", "Paperopoli"},
                                         {"ComuneNascita", "Paperopoli"}});
    // Emptied by SQL after the client is made, so that the import meets real nulls in these
    // columns.
    execute(QStringLiteral("UPDATE Soggetto SET lnkTipoDocumento = NULL, NumeroDocumento = NULL, DataRilascio = NULL, Sesso = NULL"
                           " WHERE IDSoggetto = ?"), {KvValue(lontano)});
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    pick(QStringLiteral("idsoggetto"), QString::number(lontano));
    f->Importa_B_Click(1);
    EXPECT_TRUE(listed.contains(QString::number(bianchi))) << listed;
    EXPECT_FALSE(listed.contains(QString::number(cestinato))) << listed;
    EXPECT_EQ(shownErrors(), QStringList());
    EXPECT_EQ(text(f, "Cognome_T"), "Blu");
    EXPECT_EQ(text(f, "Comune_T"), "");
    EXPECT_EQ(text(f, "ComuneNascita_T"), "");
    EXPECT_EQ(text(f, "Indirizzo_T"), "Via Appia 1") << "the import went on past the municipality";
    for (const char *box : {"TipoDocumento_T", "NumeroDocumento_T", "DataRilascio_T"})
        EXPECT_EQ(text(f, box), "") << box;
    EXPECT_EQ(text(f, "Sesso_T"), "F");

    // A company fills the other page; a missing legal species is no "0000".
    const int beta = work->addCompany({{"Denominazione", "Beta Snc"}});
    execute(QStringLiteral("UPDATE Soggetto SET lnkNaturaGiuridica = NULL, DataCostituzione = NULL WHERE IDSoggetto = ?"), {KvValue(beta)});
    struct Company { int id; const char *name, *species, *founded; };
    // The order matters: Alfa fills species and foundation date first, so the empty boxes for Beta
    // prove that an import also clears what the client before had.
    for (const Company &c : {Company{alfa, "Alfa Srl", "0030", "01/03/2010"}, Company{beta, "Beta Snc", "", ""}}) {
        SCOPED_TRACE(c.name);
        pick(QStringLiteral("idsoggetto"), QString::number(c.id));
        f->Importa_B_Click(1);
        EXPECT_EQ(text(f, "NaturaGiuridica_T"), "NPF");
        EXPECT_EQ(text(f, "Denominazione_T"), c.name);
        EXPECT_EQ(text(f, "SpecieGiuridica_T"), c.species);
        EXPECT_EQ(text(f, "DataCostituzione_T"), c.founded);
        EXPECT_EQ(text(f, "IndirizzoLegale_T"), "Corso Venezia 5");
        EXPECT_EQ(text(f, "CapLegale_T"), "20121");
        EXPECT_EQ(text(f, "ComuneLegale_T"), "") << "Milano has no CAB in the list";
    }
    EXPECT_EQ(shownErrors(), QStringList());
}

// The client list of the import finds a client by code, by a word of the name in lower case
// and by an accented name typed without accents in capitals; its headings are words that fit.
TEST_F(ReportWizard, TheClientListFindsByCodeOrByAnyWordOfTheName)
{
    const int nicolo = work->addPerson({{"Cognome", "Nicolò"}, {"Nome", "Ugo"}, {"Denominazione", "Nicolò Ugo"}});
    WizSegnalazioneUIF_F *f = openNew();
    ASSERT_NE(f, nullptr);
    struct Case
    {
        QString typed;
        // Full lists are compared for words of a name, because exactly those clients must be
        // found.
        QList<int> ids;   // of the rows listed, in their order; empty: only that the code is among them
        // For a search by code other rows may match the same digits, so it is enough that the
        // client is among them.
        int code = 0;
    };
    const QList<Case> cases = {
        {QString::number(nicolo), {}, nicolo},
        {QStringLiteral("srl"), {alfa}},
        {QStringLiteral("luca"), {bianchi}},
        {QStringLiteral("NICOLO"), {nicolo}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Set up before the click, because the list opens, is searched and closes inside it.
        ZoomSearch zoom(c.typed);
        f->Importa_B_Click(1);
        // Without this a list that never opened would leave the results empty for the wrong
        // reason.
        ASSERT_EQ(zoom.shown, 1);
        EXPECT_TRUE(zoom.faults.isEmpty()) << zoom.faults.join(QLatin1Char('\n')).toStdString();
        QList<int> ids;
        // The text before the first bar of a listed row is the client's id.
        for (const QString &row : zoom.listed)
            ids << row.section(QLatin1Char('|'), 0, 0).toInt();
        if (c.code)
            EXPECT_TRUE(ids.contains(c.code)) << zoom.listed.join(QLatin1Char(' ')).toStdString();
        else
            EXPECT_EQ(ids, c.ids) << zoom.listed.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(text(f, "Cognome_T"), "") << "a list closed without a pick changes nothing";
    EXPECT_EQ(shownErrors(), QStringList());
}

// A new linked subject starts with an empty link, whatever the subject shown before it had.
TEST_F(ReportWizard, ANewLinkedSubjectDoesNotInheritTheLinkOfTheOneShownBefore)
{
    WizSegnalazioneUIF_F *form = openNew();
    ASSERT_NE(form, nullptr);
    primary(form);
    // 999 is chosen because it also brings up the note button, so a link carried over would show
    // in two places.
    linked(form, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Rossi")},
                  {"LegameSoggettoPF_T", QStringLiteral("999")}});
    select(form, QStringLiteral("2K"));
    // Loads subject 2 into the boxes that a new subject will use as well, which is how an old link
    // could be carried over.
    form->BtnModifica_Click();
    ASSERT_EQ(text(form, "LegameSoggettoPF_T"), QStringLiteral("999"));
    // Goes back to the list, saving the subject unchanged, so that the new one begins from there.
    form->Step_LV_ItemClick(WizSegnalazioneUIF_F::Soggetti);

    form->BtnNuovo_Click();
    type(form, {{"NaturaGiuridica_T", QStringLiteral("PF")}, {"Cognome_T", QStringLiteral("Bianchi")}});
    // The empty box is checked after the legal nature is set, since that choice is what brings the
    // link of this page into play.
    EXPECT_EQ(text(form, "LegameSoggettoPF_T"), QString());
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("Note_B1"))->isVisibleTo(form));
    form->Step_LV_ItemClick(WizSegnalazioneUIF_F::Soggetti);
    // coalesce makes a null link and an empty one read alike. Subject 2 keeps its 999 and subject
    // 3 is stored without a code, as "3|".
    EXPECT_EQ(rows("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_SEC, coalesce(TIPO_LEGAME_SOGG_SOGG, '')"), form->idSegnalazione()),
              (QStringList{QStringLiteral("2|999"), QStringLiteral("3|")}));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
}

} // namespace
