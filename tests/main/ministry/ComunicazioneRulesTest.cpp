#include "tests/main/ministry/MinisteroFixture.h"
#include "main/controls/QXTextBox.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/InProcesses.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <sqlite3.h>
#include <memory>
#include <vector>

namespace {

// A small archive written straight into its tables, and the communication form opened
// on it as the navigator opens it for a new communication.
class Rules : public Ministero
{
protected:
    // A subject of the archive: its working code and state.
    static void subject(int code, const char *name, int state, const char *activity = "")
    {
        execute(QStringLiteral("INSERT INTO regarchSoggetti (idCodice, Denominazione, idStato, AttivitaLavorativa) VALUES (?, ?, ?, ?)"),
                {QString::number(code), QString::fromLatin1(name), state, QString::fromLatin1(activity)});
    }
    // An archive row; answers its id.
    static qint64 row(const char *number, const char *description, const char *date, int client, int second = 0, int state = 0,
                      int multipla = 1)
    {
        execute(QStringLiteral("INSERT INTO regarchPrestazioni (idProgressivo, Descrizione, Data, idCliente, idSoggetto, idStato, "
                               "Importo, Multipla) VALUES (?, ?, ?, ?, ?, ?, 15000, ?)"),
                {QString::fromLatin1(number), QString::fromLatin1(description), QString::fromLatin1(date), QString::number(client),
                 second ? KvValue(QString::number(second)) : KvValue::null(), state, multipla});
        return scalar(QStringLiteral("SELECT max(idPrestazione) FROM regarchPrestazioni")).toLongLong();
    }
    // The form in new mode over the chosen archive rows.
    static std::unique_ptr<ComunicazioniMEF_f> make(FormBase &base, const QList<qint64> &chosen)
    {
        auto parameters = std::make_shared<ParameterCollection>();
        parameters->Add(QStringLiteral("cltID")).setObject(std::make_shared<QList<qint64>>(chosen));
        base.setParameters(parameters);
        base.setMode(FormBase::New);
        auto made = std::make_unique<ComunicazioniMEF_f>();
        made->setBaseForm(&base);
        made->Init();
        return made;
    }
    ComunicazioniMEF_f *open(const QList<qint64> &chosen)
    {
        form.reset();
        base = std::make_unique<FormBase>();
        form = make(*base, chosen);
        return form.get();
    }
    bool saveForm()
    {
        ErrorReporter::instance().Clear();
        return form->Save();
    }
    void fill(ComunicazioniMEF_f *f)
    {
        f->Violazione_T->setText(QStringLiteral("Pagamento in contanti oltre la soglia"));
        f->Destinatario->setText(QStringLiteral("Ministero"));
    }

    std::unique_ptr<FormBase> base;
    std::unique_ptr<ComunicazioniMEF_f> form;
};

// The services text and the latest date over blocks, repeated and second subjects and states.
TEST_F(Rules, TheServicesTextAndTheDateFollowTheRowsInForce)
{
    subject(1, "ALFA SRL", 0, "EDILIZIA");
    subject(2, "BETA SPA", 1);
    subject(3, "GAMMA SNC", 2);
    subject(4, "DELTA SAS", 0);
    subject(5, "MANDANTE", 0);
    subject(6, "REVOCATO", 3);
    subject(8, "EPSILON SRL", 4);
    subject(9, "RINOMINATO", 4);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 1);
    row("000001", "CONSULENZA", "20240110", 2);
    row("000001", "CONSULENZA", "20240301", 3);        // client cancelled: no line, no date
    row("000001", "CONSULENZA", "20240110", 8, 9);     // changed names are in force
    row("000001", "CONSULENZA", "20240110", 1, 0, 2);  // cancelled version: not selected
    const qint64 b = row("000002", "PERIZIA", "20240205", 4, 5);
    row("000002", "PERIZIA", "20240401", 4, 6);        // second subject superseded: refused
    row("000003", "ALTRO", "20240501", 1);             // not chosen

    struct Case
    {
        const char *name;
        QList<qint64> chosen;
        QString text;
        QString date;
        QString title;
    };
    const Case cases[] = {
        {"two blocks, one line per subject, a blank line between",
         {b, a},
         QStringLiteral("CONSULENZA - Prestazione nr.000001:\n- ALFA SRL (EDILIZIA) \n- BETA SPA\n- EPSILON SRL per conto di "
                        "RINOMINATO\n\nPERIZIA - Prestazione nr.000002:\n- DELTA SAS per conto di MANDANTE"),
         QStringLiteral("05/02/2024"), QStringLiteral("Decreto Legislativo 231/2007 Art.51 ")},
        {"one block", {a},
         QStringLiteral("CONSULENZA - Prestazione nr.000001:\n- ALFA SRL (EDILIZIA) \n- BETA SPA\n- EPSILON SRL per conto di RINOMINATO"),
         QStringLiteral("10/01/2024"), QStringLiteral("Decreto Legislativo 231/2007 Art.51 ")},
    };
    for (const Case &c : cases) {
        ComunicazioniMEF_f *f = open(c.chosen);
        EXPECT_EQ(f->Prestazione_T->edit()->toPlainText(), c.text) << c.name;
        EXPECT_EQ(f->DataSegnalazione_T->text(), c.date) << c.name;
        EXPECT_EQ(f->lblTitoloDlgs->text(), c.title) << c.name;
        EXPECT_EQ(errors(), QStringList()) << c.name;
    }

    // Rows present but none in force: empty text and date, the 2007 reference.
    subject(7, "ANNULLATO", 2);
    const qint64 c = row("000004", "VECCHIA", "20070101", 7);
    ComunicazioniMEF_f *f = open({c});
    EXPECT_EQ(f->Prestazione_T->edit()->toPlainText(), QString());
    EXPECT_EQ(f->DataSegnalazione_T->text(), QString());
    EXPECT_EQ(f->lblTitoloDlgs->text(), QStringLiteral("Decreto Legislativo 231/2007 Art.51 "));
    // The reference follows the date: 29 April 2008 is the 2004 decree's, 30 April the 2007 one's.
    f->sbAggiustaEtichetteNorma(QStringLiteral("20080429"));
    EXPECT_EQ(f->lblTitoloDlgs->text(), QStringLiteral("Art. 7 del Decreto Legislativo 20 febbraio 2004, n. 56"));
    EXPECT_TRUE(f->lblTestoDlgs->text().startsWith(QStringLiteral("1. I soggetti indicati nell'articolo 2")));
    f->sbAggiustaEtichetteNorma(QString());
    EXPECT_EQ(f->lblTitoloDlgs->text(), QStringLiteral("Art. 7 del Decreto Legislativo 20 febbraio 2004, n. 56")) << "no date: unchanged";
    f->sbAggiustaEtichetteNorma(QStringLiteral("20080430"));
    EXPECT_TRUE(f->lblTestoDlgs->text().endsWith(QStringLiteral("ne dà tempestiva comunicazione all'Agenzia delle entrate.")));
}

// A registration number with a quote in it reaches the queries as a value.
TEST_F(Rules, ARegistrationNumberIsBoundNotSpliced)
{
    subject(1, "ALFA SRL", 0);
    const qint64 a = row("00'01", "CONSULENZA", "20240110", 1);
    ComunicazioniMEF_f *f = open({a});
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(f->Prestazione_T->edit()->toPlainText(), QStringLiteral("CONSULENZA - Prestazione nr.00'01:\n- ALFA SRL"));
}

// Every write of the save undone by a failure at any of them: nothing stored, nothing
// printed, the mode kept, the failure shown.
TEST_F(Rules, AFailureAtAnyWriteLeavesTheTablesAsTheyWere)
{
    firmInArchive();
    subject(1, "ALFA SRL", 0);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 1);
    row("000001", "CONSULENZA", "20240110", 1, 0, 1);
    const struct
    {
        const char *name;
        const char *event;
        const char *table;
    } failures[] = {
        {"communication", "BEFORE INSERT ON", "mefComunicazioni"},
        {"long texts", "BEFORE UPDATE OF Violazione ON", "mefComunicazioni"},
        {"registration rows", "BEFORE INSERT ON", "mefPrestazioniSegnalate"},
        {"firm copy", "BEFORE INSERT ON", "mefStudio"},
    };
    const QStringList before = communications();
    for (const auto &failure : failures) {
        execute(QStringLiteral("CREATE TEMP TRIGGER guasto %1 %2 BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END")
                    .arg(QString::fromLatin1(failure.event), databases().TableName(QString::fromLatin1(failure.table))));
        ComunicazioniMEF_f *f = open({a});
        fill(f);
        const qsizetype shownBefore = desk->shown().size();
        EXPECT_FALSE(saveForm()) << failure.name;
        EXPECT_EQ(communications(), before) << failure.name;
        EXPECT_EQ(base->mode(), FormBase::New) << failure.name;
        EXPECT_EQ(printed, 0) << failure.name;
        EXPECT_GT(desk->shown().size(), shownBefore) << "shown: " << failure.name;
        execute(QStringLiteral("DROP TRIGGER temp.guasto"));
    }
    // Mended, the same form saves: the table record had been put back as before the save.
    ASSERT_TRUE(saveForm()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefPrestazioniSegnalate")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefStudio")), QStringLiteral("1"));
}

// A number held by another communication is refused, and so is a number that cannot be
// checked; a communication keeps its own number; no firm in the archive: no copy, no message.
TEST_F(Rules, TheNumberIsCheckedAndAFirmlessArchiveStoresNoCopy)
{
    subject(1, "ALFA SRL", 0);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 1);
    execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Spedita) VALUES (7, '20240101', 0)"));
    ComunicazioniMEF_f *f = open({a});
    EXPECT_EQ(f->QXNumeroIdentificativo->text(), QStringLiteral("8"));
    fill(f);
    f->QXNumeroIdentificativo->setText(QStringLiteral("7"));
    EXPECT_FALSE(saveForm());
    EXPECT_EQ(errors(), QStringList{ComunicazioniMEF_f::NumeroUsato});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefComunicazioni")), QStringLiteral("1"));

    execute(QStringLiteral("ALTER TABLE mefComunicazioni RENAME TO mefNascosta"));
    f->QXNumeroIdentificativo->setText(QStringLiteral("9"));
    EXPECT_FALSE(saveForm()) << "an unchecked number is no pass";
    execute(QStringLiteral("ALTER TABLE mefNascosta RENAME TO mefComunicazioni"));

    ASSERT_TRUE(saveForm()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefStudio")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefPrestazioniSegnalate")), QStringLiteral("1"));
    // Saved again with its own number: passes.
    ASSERT_TRUE(saveForm()) << errors().join(QLatin1Char('\n')).toStdString();
}

// A number no register holds, an emptied one, or a date still to come: named, nothing written.
TEST_F(Rules, ImpossibleNumbersAndDatesAreRefused)
{
    subject(1, "ALFA SRL", 0);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 1);
    const QString fuori = QStringLiteral("Il campo [Numero identificativo] deve essere un numero intero da 1 a 2147483647: «%1» non lo è.");
    struct Case
    {
        const char *numero, *data;
        QString message;
    };
    const QList<Case> cases = {
        {"", "10/01/2024", QStringLiteral("Il campo [Numero identificativo] deve essere valorizzato!")},
        {"-5", "10/01/2024", fuori.arg(QStringLiteral("-5"))},
        {"0", "10/01/2024", fuori.arg(QStringLiteral("0"))},
        {"2147483648", "10/01/2024", fuori.arg(QStringLiteral("2147483648"))},
        {"9223372036854775807", "10/01/2024", fuori.arg(QStringLiteral("9223372036854775807"))},
        {"3", "31/12/9999",
         QStringLiteral("La data [Data segnalazione] «31/12/9999» non può essere successiva a oggi, %1.")
             .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))},
        // Never dated before the services it communicates.
        {"3", "09/01/2024",
         QStringLiteral("La data [Data segnalazione] «09/01/2024» non può precedere la registrazione più recente che la comunicazione "
                        "riporta, del 10/01/2024.")},
        {"3", "01/01/1900",
         QStringLiteral("La data [Data segnalazione] «01/01/1900» non può precedere la registrazione più recente che la comunicazione "
                        "riporta, del 10/01/2024.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.numero);
        ComunicazioniMEF_f *f = open({a});
        fill(f);
        f->DataSegnalazione_T->setText(QString::fromLatin1(c.data));
        f->QXNumeroIdentificativo->setText(QString::fromLatin1(c.numero));
        EXPECT_FALSE(saveForm());
        EXPECT_EQ(errors(), QStringList{c.message});
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefComunicazioni")), QStringLiteral("0"));
    }

    // Numbers an older version stored lead to no proposal below 1 nor past the largest.
    execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Spedita) VALUES (-5, '20240101', 0)"));
    EXPECT_EQ(open({a})->QXNumeroIdentificativo->text(), QStringLiteral("1"));
    execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Spedita) VALUES (9223372036854775807, '20240101', 0)"));
    ComunicazioniMEF_f *f = open({a});
    EXPECT_EQ(f->QXNumeroIdentificativo->text(), QStringLiteral("2147483648"));
    fill(f);
    f->DataSegnalazione_T->setText(QStringLiteral("10/01/2024"));
    EXPECT_FALSE(saveForm());
    EXPECT_EQ(errors(), QStringList{fuori.arg(QStringLiteral("2147483648"))});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefComunicazioni")), QStringLiteral("2"));
}

// The memo boxes take and refuse what every box of the program does: a next line typed is a
// line break, a control character or a direction override is refused, typed or pasted.
TEST_F(Rules, TheMemoBoxesRefuseWhatEveryBoxRefuses)
{
    subject(1, "ALFA SRL", 0);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 1);
    ComunicazioniMEF_f *f = open({a});
    fill(f);
    QXTextBox *memo = f->Allegati_T;
    QStringList refusals;
    QObject::connect(memo, &QXTextBox::Refused, memo, [&refusals](const QString &reason) { refusals << reason; });
    memo->setText(QString());
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(memo->edit(), &in);
    UserInput::type(memo->edit(), QStringLiteral("terza") + QChar(0x85) + QStringLiteral("quarta") + QChar(0) + QStringLiteral("nul"));
    QApplication::clipboard()->setText(QStringLiteral("x") + QChar(0) + QStringLiteral("y"));
    QTest::keyClick(memo->edit(), Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("Rossi") + QChar(0x202E) + QStringLiteral("issoR"));
    QTest::keyClick(memo->edit(), Qt::Key_V, Qt::ControlModifier);
    UserInput::type(memo->edit(), QString(QChar(0x2067)));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(memo->edit(), &out);
    EXPECT_EQ(memo->text(), QStringLiteral("terza\r\nquartanul"));
    EXPECT_EQ(refusals.size(), 4) << refusals.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refusals.last().contains(QStringLiteral("U+2067"))) << refusals.last().toStdString();
    ASSERT_TRUE(saveForm()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Allegati FROM mefComunicazioni")), QStringLiteral("terza\r\nquartanul"));
}

// The mandatory boxes, each with its message; nothing written.
TEST_F(Rules, EmptyMandatoryBoxesAreNamed)
{
    subject(1, "ALFA SRL", 0);
    subject(2, "ANNULLATO", 2);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 2);
    open({a});
    EXPECT_FALSE(saveForm());
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("Data Non Inserito!"), QStringLiteral("Prestazione Non Inserito!"),
                                     QStringLiteral("Caratteristiche Non Inserito!"), QStringLiteral("Destinatario Non Inserito!")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefComunicazioni")), QStringLiteral("0"));
}

} // namespace

namespace {

// Other workstations store communications between a form's opening, which proposes the
// next number, and its save.
class Workstations : public Rules
{
protected:
    class Desk : public ScriptedInteraction
    {
    public:
        std::function<void()> meanwhile;
        void doEvents() override
        {
            if (auto act = std::exchange(meanwhile, {}))
                act();
        }
    };
    // Another workstation's insert, on a connection of its own.
    void storedElsewhere(int number)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(folder.file(QStringLiteral("001/Regarch001.mdb")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        const QByteArray sql =
            QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Spedita) VALUES (%1, '20240111', 0)")
                .arg(number)
                .toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

// Between the form's check and its transaction: the proposed number taken meanwhile is
// replaced by the next free one under the lock, and the operator told; a number typed by
// the operator and taken meanwhile is refused by the check inside the transaction.
TEST_F(Workstations, AProposedNumberTakenMeanwhileIsRenumberedATypedOneRefused)
{
    subject(1, "ALFA SRL", 0);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 1);
    auto other = std::make_shared<Desk>();
    Interaction::install(other);
    ComunicazioniMEF_f *f = open({a});
    fill(f);
    ASSERT_EQ(f->QXNumeroIdentificativo->text(), QStringLiteral("1"));
    other->meanwhile = [this] { storedElsewhere(1); };
    ASSERT_TRUE(saveForm()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(QStringLiteral("SELECT NumeroIdentificativo, Data FROM mefComunicazioni ORDER BY IDComunicazione")),
              (QStringList{QStringLiteral("1|20240111"), QStringLiteral("2|20240110")}));
    EXPECT_EQ(f->QXNumeroIdentificativo->text(), QStringLiteral("2"));
    EXPECT_EQ(other->messages(), QStringList{QStringLiteral("Il numero 1 è stato usato da un'altra postazione: la comunicazione è "
                                                           "stata salvata con il numero 2.")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefPrestazioniSegnalate")), QStringLiteral("1"));

    const QStringList before = lines(QStringLiteral("SELECT * FROM mefComunicazioni"));
    ComunicazioniMEF_f *typed = open({a});
    fill(typed);
    ASSERT_EQ(typed->QXNumeroIdentificativo->text(), QStringLiteral("3"));
    typed->QXNumeroIdentificativo->setText(QStringLiteral("5"));
    other->meanwhile = [this] { storedElsewhere(5); };
    EXPECT_FALSE(saveForm());
    ASSERT_FALSE(other->shown().isEmpty());
    ASSERT_FALSE(other->shown().last().entries.isEmpty());
    EXPECT_EQ(other->shown().last().entries.at(0).description, ComunicazioniMEF_f::NumeroUsato);
    EXPECT_EQ(lines(QStringLiteral("SELECT * FROM mefComunicazioni")).size(), before.size() + 1) << "only the other's row";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefComunicazioni WHERE NumeroIdentificativo = 5")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefPrestazioniSegnalate")), QStringLiteral("1"));
}

// Four workstations, each opening ten communications (all proposed the same next number)
// and then saving them side by side with the other three: every one is stored, each with
// a number of its own.
TEST_F(Workstations, FourProcessesSavingProposedNumbersStoreEveryCommunication)
{
    constexpr int kProcesses = 4;
    constexpr int kEach = 10;
    subject(1, "ALFA SRL", 0);
    const qint64 a = row("000001", "CONSULENZA", "20240110", 1);
    const QStringList made = inProcesses(
        kProcesses, folder.file(QStringLiteral("001/001.mdb")), folder.file(QStringLiteral("001/Regarch001.mdb")), [&](int process) {
            nav.navigator.setReportOutput({[](QObject *) {}, {}});
            std::vector<std::unique_ptr<FormBase>> bases;
            std::vector<std::unique_ptr<ComunicazioniMEF_f>> forms;
            for (int i = 0; i < kEach; ++i) {
                bases.push_back(std::make_unique<FormBase>());
                forms.push_back(make(*bases.back(), {a}));
                fill(forms.back().get());
            }
            const QDir meeting(inProcessesFolder());
            QFile(meeting.filePath(QStringLiteral("aperte%1").arg(process))).open(QIODevice::WriteOnly);
            QElapsedTimer waiting;
            waiting.start();
            for (int other = 0; other < kProcesses; ++other)
                while (!QFile::exists(meeting.filePath(QStringLiteral("aperte%1").arg(other)))) {
                    if (waiting.hasExpired(120000))
                        return QStringLiteral("the other processes never opened their forms");
                    QThread::msleep(1);
                }
            QStringList results;
            for (const auto &form : forms) {
                ErrorReporter::instance().Clear();
                const bool saved = form->Save();
                QStringList line{saved ? QStringLiteral("ok") : QStringLiteral("rifiutata"), form->QXNumeroIdentificativo->text()};
                for (const ErrorEntry &entry : ErrorReporter::instance().entries())
                    line << entry.description;
                results << line.join(QStringLiteral(" | "));
            }
            for (const ScriptedInteraction::Shown &shown : desk->shown())
                for (const ErrorEntry &entry : shown.entries)
                    results << QStringLiteral("mostrato | ") + entry.description;
            return results.join(QLatin1Char('\n'));
        });

    ASSERT_EQ(made.size(), kProcesses);
    QStringList refused;
    for (const QString &text : made)
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1String("ok | ")) || line.count(QLatin1Char('|')) != 1)
                refused << line;
    EXPECT_EQ(refused, QStringList()) << "every save stored, none refused";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefComunicazioni")), QString::number(kProcesses * kEach));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT NumeroIdentificativo) FROM mefComunicazioni")),
              QString::number(kProcesses * kEach));
    EXPECT_EQ(scalar(QStringLiteral("SELECT min(NumeroIdentificativo) || '-' || max(NumeroIdentificativo) FROM mefComunicazioni")),
              QStringLiteral("1-%1").arg(kProcesses * kEach))
        << "the next free number each time: none skipped";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM mefPrestazioniSegnalate")), QString::number(kProcesses * kEach));
}

} // namespace
