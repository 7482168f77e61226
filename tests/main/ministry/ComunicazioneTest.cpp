/*
 * Plays through the life of a ministry communication: registrations are ticked in a grid, a form
 * is proposed from them, saved and printed, then reopened from the list for its sending and
 * deleted. The steps share one database, one navigator and the fixture's record of messages, and
 * each builds on the state the previous one left, so their order cannot be changed. Dialogs and
 * zoom windows are answered by handlers or replies set beforehand, and results are checked both in
 * the widgets and by SQL on the tables. A second test deletes the row through a separate SQLite
 * connection, to show that a stale list or form does not bring it back.
 */
#include "tests/main/ministry/MinisteroFixture.h"
#include "main/controls/QXTextBox.h"
#include "main/ministry/EstremiSpedizione_f.h"
#include "platform/common/ZoomWindow.h"
#include "tests/support/ZoomSearch.h"
#include "tests/support/UserInput.h"
#include "tests/support/WhenShown.h"

#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

namespace {

using MainRoad = Ministero;

// The zoom windows answer with the row whose first column holds the id.
class PickInZoom
{
public:
    // Ids are used up in order, one per zoom window opened. The handler captures this, so the
    // object has to stay in scope while the zooms it answers are opened.
    explicit PickInZoom(QList<int> ids)
    {
        ZoomWindow::setRunner([ids = std::move(ids), this](ZoomWindow &window) mutable {
            // Recorded before any return, so a window left without a pick still counts in titles.
            titles << window.caption() + QLatin1Char('|') + window.filter();
            if (ids.isEmpty())
                return;
            // The id is taken even if no row carries it; the window is then not accepted and the
            // next one gets the following id.
            const int id = ids.takeFirst();
            QAbstractItemModel *rows = window.list()->model();
            for (int row = 0; row < rows->rowCount(); ++row)
                if (rows->index(row, 0).data().toInt() == id) {
                    window.list()->setCurrentIndex(rows->index(row, 0));
                    window.accept();
                    return;
                }
        });
    }
    // The handler is static to ZoomWindow and writes to titles, so it has to be removed before
    // this object goes away.
    ~PickInZoom() { ZoomWindow::setRunner({}); }
    // One "caption|filter" entry per window, in opening order; an empty filter leaves the bar at
    // the end.
    QStringList titles;
};

// Ticked, warned of nothing, opened widened and proposed, zoomed, saved and printed; then
// reopened from the list, its sending recorded, printed again and deleted.
TEST_F(MainRoad, ACommunicationIsMadeFromTheTickedRegistrationsAndLivesInItsList)
{
    firmInArchive();
    const int rossi = work.addPerson({{"Denominazione", "Rossi Luca"}, {"Cognome", "Rossi"}, {"Nome", "Luca"}, {"AttivitaLavorativa", "Commerciante"}});
    const int verdi = work.addPerson({{"Denominazione", "Verdi Anna"}, {"Cognome", "Verdi"}, {"Nome", "Anna"}, {"AttivitaLavorativa", "Impiegata"}});
    const int bianchi = work.addPerson({{"Denominazione", "Bianchi Carlo"}, {"Cognome", "Bianchi"}, {"Nome", "Carlo"}, {"AttivitaLavorativa", "Pensionato"}});
    // Two persons: two archive rows of one registration, shown as one line.
    const int doppia = registra({WorkingServices::Person(rossi), WorkingServices::Person(verdi)},
                                {{"Descrizione", "Consulenza fiscale"}, {"DataRegistrazione", "20240310"}});
    // The dates matter later: 10 March and 2 April end up ticked, 15 April does not. The form must
    // therefore propose 02/04/2024, which shows that the unticked registration is left out of the
    // latest date.
    const int singola = registra({WorkingServices::Person(bianchi)}, {{"Descrizione", "Perizia"}, {"DataRegistrazione", "20240402"}});
    registra({WorkingServices::Person(bianchi)}, {{"Descrizione", "Altra"}, {"DataRegistrazione", "20240415"}});

    InserimentoMefGrid_F *selection = openSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->windowTitle(), QStringLiteral("Inserimento comunicazione MEF"));
    ASSERT_EQ(bookmarks(selection).size(), 3);
    EXPECT_TRUE(selection->findChild<HoverControl *>(QStringLiteral("BtnNuovo"))->isVisible());
    EXPECT_FALSE(selection->findChild<HoverControl *>(QStringLiteral("BtnModifica"))->isVisible());
    DataGrid *rows = grid(selection);
    // Looks the row up by bookmark on each call and returns a point in viewport coordinates, which
    // is why the mouse events go to rows->viewport() while the key presses go to the grid itself.
    const auto cell = [&](int bookmark, int column) {
        const int row = bookmarks(selection).indexOf(bookmark);
        return rows->visualRect(rows->model()->index(row, column)).center();
    };
    const int lineaDoppia = lineOf(selection, "IDPrestazione", QString::number(doppia));
    const int lineaSingola = lineOf(selection, "IDPrestazione", QString::number(singola));
    // Taken by position, so it relies on the last registration being the third line; the size
    // check above keeps at(2) in range.
    const int lineaAltra = bookmarks(selection).at(2);
    // A click on the tick cell ticks, one elsewhere does not; a double click anywhere and the
    // space bar toggle.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell(lineaDoppia, 0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell(lineaSingola, 3));
    EXPECT_EQ(selection->Selezione(), QList<int>{lineaDoppia});
    // Column 4 is outside the tick cell, so the single click contained in a double click does not
    // toggle and one toggle remains.
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell(lineaAltra, 4));
    EXPECT_EQ(selection->Selezione(), (QList<int>{lineaDoppia, lineaAltra}));
    // Space works on the current line, so the bookmark is moved first. The third line was ticked
    // by the double click and is now unticked; the second is then ticked, leaving the first two.
    rows->setBookmark(lineaAltra);
    QTest::keyClick(rows, Qt::Key_Space);
    rows->setBookmark(lineaSingola);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(selection->Selezione(), (QList<int>{lineaDoppia, lineaSingola}));
    EXPECT_EQ(rows->model()->index(bookmarks(selection).indexOf(lineaSingola), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    emit selection->findChild<HoverControl *>(QStringLiteral("BtnNuovo"))->Click();
    ComunicazioniMEF_f *f = communicationForm();
    ASSERT_NE(f, nullptr) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(selection->Selezione().isEmpty()) << "ticks cleared once the form is asked for";
    EXPECT_EQ(shown(), QStringList()) << "nothing communicated yet: no question";
    // Widened to both rows of the two-person registration.
    EXPECT_EQ(f->Prestazioni().size(), 3);
    // registra returned the id of one of the pair's rows, and the other has the id just before it.
    // Two rows for this registration and one for the single one make the 3 above.
    EXPECT_TRUE(f->Prestazioni().contains(doppia - 1));
    EXPECT_EQ(f->QXNumeroIdentificativo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->DataSegnalazione_T->text(), QStringLiteral("02/04/2024")) << "the latest service date";
    EXPECT_EQ(f->lblTitoloDlgs->text(), QStringLiteral("Decreto Legislativo 231/2007 Art.51 "));
    EXPECT_FALSE(f->cmdDatiSpedizione->isVisible());
    // Reads number and year from the archive, so the expected text does not depend on how the
    // fixture numbers its registrations.
    const QString numero = QStringLiteral("SELECT idProgressivo || '/' || AnnoProgressivo FROM regarchPrestazioni WHERE idPrestazione = ?");
    const QString numeroDoppia = scalar(numero, {doppia});
    const QString numeroSingola = scalar(numero, {singola});
    // One block per registration: description in capitals with its number, then a line per person
    // with the occupation in brackets and a trailing blank. An empty line separates the blocks.
    EXPECT_EQ(f->Prestazione_T->edit()->toPlainText(),
              QStringLiteral("CONSULENZA FISCALE - Prestazione nr.%1:\n- ROSSI LUCA (COMMERCIANTE) \n- VERDI ANNA (IMPIEGATA) \n\n"
                             "PERIZIA - Prestazione nr.%2:\n- BIANCHI CARLO (PENSIONATO) ")
                  .arg(numeroDoppia, numeroSingola));
    EXPECT_FALSE(f->modifiche().bDatiModificati) << "proposals are no changes";

    {
        // Picks violation 1, violation 2 and recipient 1, in the order of the three signals below.
        // Box and caption names, in either case, open the same violations list.
        PickInZoom zoom({1, 2, 1});
        emit f->baseForm()->Zoom(QStringLiteral("violazione_t"));
        emit f->baseForm()->Zoom(QStringLiteral("VIOLAZIONE_L"));
        // Put there to be overwritten: the recipient pick replaces the text, whereas the second
        // violation is added to the first.
        f->Destinatario->setText(QStringLiteral("scritto a mano"));
        emit f->baseForm()->Zoom(QStringLiteral("ldbdestinatario"));
        EXPECT_EQ(zoom.titles, (QStringList{QStringLiteral("Elenco Violazioni|NORMA='231_07'"),
                                            QStringLiteral("Elenco Violazioni|NORMA='231_07'"), QStringLiteral("Destinatario|")}));
    }
    {
        ZoomSearch zoom;   // both lists headed by words that fit; closed without a pick
        emit f->baseForm()->Zoom(QStringLiteral("violazione_t"));
        emit f->baseForm()->Zoom(QStringLiteral("ldbdestinatario"));
        EXPECT_EQ(zoom.shown, 2);
        EXPECT_TRUE(zoom.faults.isEmpty()) << zoom.faults.join(QLatin1Char('\n')).toStdString();
        // The captions that open the lists are links, also from the keyboard.
        for (QLabel *caption : {f->ldbDestinatario, f->Violazione_L}) {
            // Style and palette may be applied only when a widget is polished, so this comes
            // before its colour and font are read.
            caption->ensurePolished();
            EXPECT_EQ(caption->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::Link));
            EXPECT_TRUE(caption->font().underline());
            EXPECT_EQ(caption->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_TRUE(caption->focusPolicy() & Qt::TabFocus);
        }
        QTest::keyClick(f->ldbDestinatario, Qt::Key_Return);
        QTest::keyClick(f->Violazione_L, Qt::Key_Space);
        // The count runs on from the 2 above: each key press opened one more list.
        EXPECT_EQ(zoom.shown, 4);
    }
    EXPECT_TRUE(f->Violazione_T->edit()->toPlainText().startsWith(QStringLiteral("Trasferimento di denaro contante")));
    EXPECT_TRUE(f->Violazione_T->edit()->toPlainText().contains(QStringLiteral(". Emissione di assegni"))) << "appended after a blank";
    EXPECT_EQ(f->Destinatario->text(),
              QStringLiteral("Ministero dell'Economia e delle Finanze - Dipartimento del Tesoro - Direzione V - Ufficio V"));
    f->Allegati_T->setText(QStringLiteral("Copia del contratto\nRicevute"));

    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    // The saves that follow on this form start from this mode, which is why they are expected
    // neither to print nor to add linked registrations.
    EXPECT_EQ(f->baseForm()->mode(), ComunicazioniMEF_f::Creata);
    const QString id = scalar(QStringLiteral("SELECT IDComunicazione FROM mefComunicazioni"));
    // The box was given a bare line feed but the column holds CR LF, and 02/04/2024 is stored as
    // 20240402.
    EXPECT_EQ(lines(QStringLiteral("SELECT NumeroIdentificativo, Data, Spedita, Allegati FROM mefComunicazioni")),
              QStringList{QStringLiteral("1|20240402|0|Copia del contratto\r\nRicevute")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefPrestazioniSegnalate WHERE idComunicazione = ?"), {id}), QStringLiteral("3"));
    EXPECT_EQ(lines(QStringLiteral("SELECT qbCodiceFiscale, qbCognome, qbSesso, qbComuneDomicilio FROM mefStudio")),
              QStringList{QStringLiteral("RSSMRA70A01H501S|Rossi|M|Torino")});
    // Printed at once, with the number, the texts and the firm's data.
    ASSERT_EQ(printed, 1) << shown().join(QLatin1Char('\n')).toStdString();
    for (const QString &expected : {QStringLiteral("Comunicazione n. 1 del 02/04/2024"), QStringLiteral("Rossi Mario"),
                                    QStringLiteral("RSSMRA70A01H501S"), QStringLiteral("PERIZIA - Prestazione nr."),
                                    QStringLiteral("Trasferimento di denaro contante"), QStringLiteral("Copia del contratto"),
                                    QStringLiteral("nato/a il 01/01/1970 a Roma"), QStringLiteral("art. 51")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    // The sex letter only decides whether the birth line prints; it is no text of the page.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\bM\\s+nato/a")))) << text.toStdString();
    // A second save of the same form writes only the communication and prints nothing.
    f->Allegati_T->setText(QString());
    ASSERT_TRUE(save());
    EXPECT_EQ(printed, 1);
    // QString() compares equal to an empty string too, so this does not tell a NULL column from an
    // empty text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Allegati FROM mefComunicazioni")), QString()) << "an emptied box empties its column";
    // Still the 3 rows of the first save: saving again does not link the registrations twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefPrestazioniSegnalate")), QStringLiteral("3"));
    // Typed into the box still focused and saved: leaving asks nothing.
    nav.window.activateWindow();
    f->Allegati_T->setFocus(Qt::MouseFocusReason);
    // Lets the activation and focus events arrive before typing, so that the box really has the
    // focus when the form is saved.
    QApplication::processEvents();
    UserInput::type(f->Allegati_T->edit(), QStringLiteral("Ricevute"));
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    // The list of messages keeps growing through the test, so a question on closing is detected by
    // comparing its length before and after.
    const qsizetype asked = desk->shown().size();
    EXPECT_TRUE(nav.navigator.closeForm(f));
    EXPECT_EQ(desk->shown().size(), asked) << "a saved communication asks to abandon its changes";
    nav.navigator.closeAll();

    // The list reopens it for its sending.
    nav.navigator.openGrid(QStringLiteral("mefeffettuate_c"));
    QWidget *list = nav.navigator.activeForm();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(bookmarks(list).size(), 1);
    ASSERT_TRUE(qobject_cast<frmGenericGrid *>(list)->baseGrid()->ModifyRecord()) << shown().join(QLatin1Char('\n')).toStdString();
    // f still pointed to the form closed above and must be set again before use.
    f = communicationForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->QXNumeroIdentificativo->text(), QStringLiteral("1"));
    // Matching the line feeds on both sides also shows that the line breaks survive being saved
    // and read back.
    EXPECT_TRUE(f->Prestazione_T->edit()->toPlainText().contains(QStringLiteral("\n- VERDI ANNA (IMPIEGATA) \n")));
    EXPECT_TRUE(f->cmdDatiSpedizione->isVisible());
    EXPECT_FALSE(f->Spedita());
    // Annulla changes nothing; OK with the same values leaves the form unchanged; a new date marks it.
    int round = 0;
    // Must exist before the first click, since the dialog is answered from inside this handler.
    // round, captured by reference, tells the three openings apart.
    WhenShown<EstremiSpedizione_f> sending([&round](EstremiSpedizione_f &dialog) {
        ++round;
        if (round == 1) {
            dialog.chkEstremi->setChecked(true);
            dialog.cmdAnnulla->click();
        } else if (round == 2) {
            // Nothing is touched here, so if the tick cancelled in round 1 had been kept, this OK
            // would mark the form as changed.
            dialog.cmdOk->click();
        } else {
            dialog.chkEstremi->setChecked(true);
            dialog.DataFax_T->setText(QStringLiteral("05/05/2024"));
            dialog.NotaSpedizione_T->setText(QStringLiteral("Raccomandata A/R"));
            dialog.cmdOk->click();
        }
    });
    f->cmdDatiSpedizione->click();
    EXPECT_FALSE(f->Spedita());
    EXPECT_FALSE(f->modifiche().bDatiModificati);
    f->cmdDatiSpedizione->click();
    EXPECT_FALSE(f->modifiche().bDatiModificati);
    f->cmdDatiSpedizione->click();
    EXPECT_TRUE(f->modifiche().bDatiModificati);
    // The date typed as 05/05/2024 is held in the same year-month-day form as the database column.
    EXPECT_EQ(f->DataSpedizione(), QStringLiteral("20240505"));
    // The reply has to be set before the question comes up. With No the form stays open and keeps
    // its changes, which the next save writes.
    desk->answer(Interaction::No);
    EXPECT_FALSE(f->authorizeAbandon()) << "changes ask before leaving";
    ASSERT_TRUE(save()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(QStringLiteral("SELECT Spedita, DataSpedizione, NoteInvio FROM mefComunicazioni")),
              QStringList{QStringLiteral("1|20240505|Raccomandata A/R")});
    EXPECT_EQ(printed, 1) << "a change prints nothing";
    nav.navigator.closeAll();

    // Printed again from the list, then deleted with every row.
    nav.navigator.openGrid(QStringLiteral("mefeffettuate_c"));
    list = nav.navigator.activeForm();
    auto *listGrid = qobject_cast<frmGenericGrid *>(list);
    // PrinterCommand is given no argument naming a communication, so the current row is read
    // first.
    ASSERT_TRUE(listGrid->baseGrid()->fillFromCurrentRow());
    listGrid->baseGrid()->gridClass()->PrinterCommand();
    // Counted from the start of the test: one print at the first save and one here.
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Comunicazione n. 1"))) << text.toStdString();
    desk->answer(Interaction::Yes);
    ASSERT_TRUE(listGrid->baseGrid()->DeleteRecord()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(desk->shown().last().text, QStringLiteral("Si desidera eliminare l'elemento selezionato (comunicazione n. 1 del 02/04/2024)?"))
        << "the question names the communication it deletes";
    EXPECT_EQ(communications(), QStringList());
}

// The list is open on a communication that another workstation then deletes: "Modifica"
// says so and opens nothing; a form opened for change whose row was not read saves nothing.
TEST_F(MainRoad, ACommunicationDeletedMeanwhileIsNeitherOpenedNorMadeAgain)
{
    // Inserted directly, without going through the form, so the row has no linked registrations.
    execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Destinatario, Spedita) "
                           "VALUES (5, '20240110', 'Ministero', 0)"));
    const QString id = scalar(QStringLiteral("SELECT IDComunicazione FROM mefComunicazioni"));
    nav.navigator.openGrid(QStringLiteral("mefeffettuate_c"));
    QWidget *list = nav.navigator.activeForm();
    ASSERT_NE(list, nullptr);
    // The list must have loaded the row before it is deleted below; otherwise there would be no
    // stale line to click.
    ASSERT_EQ(bookmarks(list).size(), 1);

    sqlite3 *other = nullptr;
    // The archive is a SQLite file despite its extension. Opening it without the create flag makes
    // a wrong path fail instead of producing an empty database.
    ASSERT_EQ(sqlite3_open_v2(folder.file(QStringLiteral("001/Regarch001.mdb")).toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    // No transaction is opened, so the delete is committed at once and the program's own
    // connection can see it at the click. The connection is closed afterwards because
    // sqlite3_errmsg still needs it.
    EXPECT_EQ(sqlite3_exec(other, qPrintable(QStringLiteral("DELETE FROM mefComunicazioni WHERE IDComunicazione = %1").arg(id)),
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);

    UserInput::click(list->findChild<HoverControl *>(QStringLiteral("BtnModifica")));
    // The list being still the active form shows that no other form was opened over it.
    EXPECT_EQ(nav.navigator.activeForm(), list);
    EXPECT_EQ(communicationForm(), nullptr);
    EXPECT_TRUE(shown().contains(Navigator::ElementoEliminato)) << shown().join(QLatin1Char('\n')).toStdString();
    nav.navigator.closeAll();

    // Declared before the form, so it is destroyed after it; the form is given its address.
    // Existing mode on an empty table reproduces a change whose row is gone.
    FormBase base;
    base.setMode(FormBase::Existing);
    ComunicazioniMEF_f form;
    form.setBaseForm(&base);
    form.Init();
    EXPECT_FALSE(form.Read());
    // The boxes are filled in so that the refusal to save cannot be put down to empty ones.
    form.QXNumeroIdentificativo->setText(QStringLiteral("5"));
    form.DataSegnalazione_T->setText(QStringLiteral("10/01/2024"));
    form.Destinatario->setText(QStringLiteral("Ministero"));
    form.Prestazione_T->setText(QStringLiteral("Consulenza"));
    form.Violazione_T->setText(QStringLiteral("Contanti"));
    // Drops what Init and Read may have reported, so that messages found afterwards come from
    // Save.
    ErrorReporter::instance().Clear();
    EXPECT_FALSE(form.Save()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(communications(), QStringList()) << "no new communication in place of the deleted one";
}

} // namespace
