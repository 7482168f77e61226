#include "tests/archive_engine/ArchiveFixture.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "tests/support/InProcesses.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QFile>

namespace {

const QString kChangedElsewhere =
    QStringLiteral("La registrazione è stata modificata da un'altra postazione: riaprirla e ripetere la modifica.");
const QString kCancelledElsewhere = QStringLiteral("La registrazione è stata annullata da un'altra postazione.");

} // namespace

class Rectifying : public ArchiveFixture
{
protected:
    // A registration of one service with a client and a company acting for a person.
    int registerTwoPersons(const QVariantMap &service = {})
    {
        represented = work.addPerson({{"Cognome", "Bianchi"}});
        company = work.addCompany();
        client = work.addPerson();
        manager->SalvaRegistrazione(work.addService({{client}, {company, represented, "1"}}, service));
        EXPECT_FALSE(manager->lastCallFailed());
        return scalar("SELECT MIN(idPrestazione) FROM regarchPrestazioni").toInt();
    }
    // A split group of three services with one person each and their own end dates.
    QList<int> registerGroup()
    {
        QList<int> services;
        for (const char *end : {"20240401", "20240402", "20240403"})
            services << work.addService({{work.addPerson()}}, {{"ImportoEuro", 6000.0}, {"DataFinePrestazione", end}});
        manager->SalvaRegistrazioni(services, true);
        EXPECT_FALSE(manager->lastCallFailed());
        return services;
    }
    static QList<QVariantMap> inForce()
    {
        return rows("SELECT * FROM regarchPrestazioni WHERE idStato IN (0, 1, 4) ORDER BY idFrazione, idPrestazione");
    }

    QString outcome(const std::function<void()> &call);

    int client = 0, company = 0, represented = 0;
};

TEST_F(Rectifying, TheEditingCopyHoldsTheServiceAndItsPersons)
{
    const int named = registerTwoPersons();
    const int copy = manager->RecuperaPrestazione(named);

    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_EQ(copy, scalar(QStringLiteral("SELECT Multipla FROM regarchPrestazioni WHERE idPrestazione=%1").arg(named)).toInt())
        << "the copy carries the service's Multipla";
    expectColumns(row("SELECT * FROM tmpPrestazioni"), {{"IDPrestazione", copy},
                                                        {"DataRegistrazione", "20240315"},
                                                        {"Descrizione", "CONSULENZA FISCALE"},
                                                        {"IDValute", 1},
                                                        {"ImportoIndeterminato", 0},
                                                        {"ImportoEuro", 15000},
                                                        {"DataFinePrestazione", "20240630"},
                                                        {"Frazione", 0}});
    const QList<QVariantMap> persons =
        rows("SELECT D.IDPrestazione, D.IDCliente, D.IDSoggetto, T.Codice, T.Descrizione FROM tmpDettaglioPrestazioni D"
             " JOIN tmpTitoloRappresentanza T ON T.IDTitoloRappresentanza = D.IDTitoloRappresentanza ORDER BY D.IDCliente");
    ASSERT_EQ(persons.size(), 2);
    expectColumns(persons.at(0), {{"IDPrestazione", copy}, {"IDCliente", company}, {"IDSoggetto", represented}, {"Codice", "1"}, {"Descrizione", " "}});
    expectColumns(persons.at(1), {{"IDPrestazione", copy}, {"IDCliente", client}, {"IDSoggetto", 0}, {"Codice", ""}});
}

TEST_F(Rectifying, TheEditingCopyOfAnUndeterminedAmountAndOfAGroupMember)
{
    const int undetermined = registerOne({}, {{"ImportoEuro", 0.0}, {"IDValute", 0}});
    ASSERT_NE(manager->RecuperaPrestazione(undetermined), 0);
    expectColumns(row("SELECT * FROM tmpPrestazioni"), {{"IDValute", 0}, {"ImportoIndeterminato", 1}, {"ImportoEuro", 0}});

    const QList<int> group = registerGroup();
    const int second = scalar(QStringLiteral("SELECT idPrestazione FROM regarchPrestazioni WHERE Multipla=%1").arg(group.at(1))).toInt();
    ASSERT_NE(manager->RecuperaPrestazione(second), 0);
    expectColumns(row("SELECT * FROM tmpPrestazioni"), {{"DataFinePrestazione", "20240402"}});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tmpDettaglioPrestazioni").toInt(), 1);
}

TEST_F(Rectifying, NoEditingCopyOfARowOutOfForce)
{
    const int named = registerOne();
    ASSERT_NE(manager->RecuperaPrestazione(named), 0);
    ASSERT_TRUE(manager->EliminaPrestazione(named, "20240320"));
    for (const int id : {named, 9999}) {
        SCOPED_TRACE(id);
        errors().Clear();
        EXPECT_EQ(manager->RecuperaPrestazione(id), 0);
        EXPECT_TRUE(manager->lastCallFailed());
        ASSERT_EQ(errors().count(), 1);
        EXPECT_EQ(errors().item(1).source, "Regarch.RegarchManager_C.RecuperaRegistrazione");
        EXPECT_EQ(errors().item(1).line, 0);
        for (const char *table : {"tmpPrestazioni", "tmpDettaglioPrestazioni", "tmpTitoloRappresentanza"})
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
    }
}

TEST_F(Rectifying, ARectificationSupersedesTheRowsAndWritesTheEditedOnesUnderTheSameNumber)
{
    const int named = registerTwoPersons();
    const int copy = manager->RecuperaPrestazione(named);
    // The service form adds a third person to the copy.
    const int third = work.addPerson({{"Cognome", "Verdi"}});
    databases().tempConnection().Execute("INSERT INTO tmpTitoloRappresentanza (Codice, Descrizione, Documentazione) VALUES ('', ' ', ' ')");
    databases().tempConnection().Execute(QStringLiteral("INSERT INTO tmpDettaglioPrestazioni (IDPrestazione, IDCliente, IDSoggetto, "
                                                        "IDTitoloRappresentanza) VALUES (%1, %2, 0, last_insert_rowid())")
                                             .arg(copy)
                                             .arg(third));
    manager->ModificaPrestazione(copy, named, "20240401");

    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(errors().entries().isEmpty());
    const QList<QVariantMap> all = registrations();
    ASSERT_EQ(all.size(), 5);
    for (int i = 0; i < 2; ++i)
        expectColumns(all.at(i), {{"idStato", 3}, {"DataRettifica", "20240401"}, {"idRettificato", 0}});
    for (int i = 2; i < 5; ++i)
        expectColumns(all.at(i), {{"idStato", 1}, {"DataRettifica", "20240401"}, {"idRettificato", named},
                                  {"idProgressivo", "000001"}, {"TipoRegistrazione", 2}, {"Multipla", copy}});
    EXPECT_EQ(all.at(4).value("idCliente").toInt(), third);
    EXPECT_EQ(scalar("SELECT Progressivo FROM regarchProgressivi").toInt(), 1);
}

// Every version of a service keeps the Multipla of the working service it came from.
TEST_F(Rectifying, LaterVersionsKeepTheServicesMultipla)
{
    const int first = registerOne();
    const int multipla = scalar(QStringLiteral("SELECT Multipla FROM regarchPrestazioni WHERE idPrestazione=%1").arg(first)).toInt();
    int named = first;
    for (const char *date : {"20240401", "20240402"}) {
        manager->ModificaPrestazione(manager->RecuperaPrestazione(named), named, date);
        ASSERT_FALSE(manager->lastCallFailed()) << date;
        named = scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni").toInt();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regarchPrestazioni").toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM regarchPrestazioni WHERE Multipla=%1").arg(multipla)).toInt(), 3);
}

TEST_F(Rectifying, ASplitGroupIsStatedAgainWholeWithTheEditedServiceLast)
{
    const QList<int> group = registerGroup();
    const QList<QVariantMap> before = registrations();
    const int b = before.at(1).value("idPrestazione").toInt();
    // The service form changes a registration through a manager of its own.
    manager = Regarch::createManager();
    const int copy = manager->RecuperaPrestazione(b);
    manager->ModificaFrazionata(copy, b, "20240410");
    EXPECT_FALSE(manager->lastCallFailed());

    for (const QVariantMap &old : rows("SELECT * FROM regarchPrestazioni WHERE idPrestazione <= 3"))
        expectColumns(old, {{"idStato", 3}, {"DataRettifica", "20240410"}});
    const QList<QVariantMap> now = inForce();
    ASSERT_EQ(now.size(), 3);
    const struct
    {
        QVariant multipla;
        const char *end;
    } expected[] = {{group.at(0), "20240401"}, {group.at(2), "20240403"}, {copy, "20240402"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectColumns(now.at(i), {{"idFrazione", i + 1}, {"Multipla", expected[i].multipla}, {"DataFinePrestazione", expected[i].end},
                                  {"idStato", 1}, {"TipoRegistrazione", 1}, {"DataRettifica", "20240410"}, {"idRettificato", b},
                                  {"idProgressivo", "000001"}});
    }
}

TEST_F(Rectifying, CancellingMarksTheRegistrationAndAsksOnlyForASplitGroup)
{
    registerGroup();
    const int member = scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni").toInt();
    const QStringList before = snapshot();
    ui->answer(Interaction::No);
    EXPECT_FALSE(manager->EliminaPrestazione(member, "20240321"));
    // Declined: nothing done, and no failure for the caller to roll back.
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().text, "Tutte le frazionate collegate a questa saranno eliminate!\r\nSi desidera proseguire?");
    EXPECT_EQ(ui->shown().first().flags, static_cast<int>(Interaction::YesNo) + Interaction::Exclamation + Interaction::DefaultButton2);
    EXPECT_EQ(ui->shown().first().title, "Regarch");

    ui->answer(Interaction::Yes);
    EXPECT_TRUE(manager->EliminaPrestazione(member, "20240321"));
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regarchPrestazioni WHERE idStato = 2 AND DataRettifica = '20240321'").toInt(), 3);

    manager = Regarch::createManager();
    const int ordinary = registerOne({}, {{"DataRegistrazione", "20240325"}});
    ui = ScriptedInteraction::install();
    EXPECT_TRUE(manager->EliminaPrestazione(ordinary, "20240326"));
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(ui->shown().isEmpty());
    expectColumns(registrations().last(), {{"idStato", 2}, {"DataRettifica", "20240326"}});
}

TEST_F(Rectifying, ARefusedCancellationNamesTheRegistrationNumber)
{
    const int named = registerOne();
    databases().regarchConnection().Execute(QStringLiteral("UPDATE regarchPrestazioni SET idCliente = '999' WHERE idPrestazione = %1").arg(named));
    const QStringList before = snapshot();
    ui->answer(2);
    EXPECT_FALSE(manager->EliminaPrestazione(named, "20240320"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(shownTexts(), QStringList{"Il cliente con codice 999 non esiste!\r\nPrestazione n.: 000001/2024"});
}

TEST_F(Rectifying, ARegistrationStoredWithAnOverlongValueCanStillBeCancelled)
{
    const int named = registerOne();
    databases().regarchConnection().Execute(
        QStringLiteral("UPDATE regarchPrestazioni SET Descrizione = '%1' WHERE idPrestazione = %2").arg(QString(60, 'x')).arg(named));
    EXPECT_TRUE(manager->EliminaPrestazione(named, "20240320"));
    EXPECT_TRUE(shownTexts().isEmpty()) << qPrintable(shownTexts().join('\n'));
}

TEST_F(Rectifying, ARegistrationNoLongerInForceIsNotChanged)
{
    const int named = registerOne();
    const int copy = manager->RecuperaPrestazione(named);
    ASSERT_TRUE(manager->EliminaPrestazione(named, "20240320"));
    const QStringList before = snapshot();
    manager->ModificaPrestazione(copy, named, "20240321");
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(shownTexts(), QStringList{kCancelledElsewhere});
    expectOnlyFailure(ErrorNumbers::Abandoned, "Regarch.RegarchManager_C.ModificaPrestazione");

    errors().Clear();
    ui = ScriptedInteraction::install();
    EXPECT_FALSE(manager->EliminaPrestazione(named, "20240322"));
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(shownTexts(), QStringList{kCancelledElsewhere});
    EXPECT_EQ(snapshot(), before);

    // A row that is not there at all is refused by the writer.
    ui = ScriptedInteraction::install();
    manager->ModificaPrestazione(copy, 9999, "20240321");
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_TRUE(shownTexts().contains("La modifica dell'archivio non è riuscita!")) << qPrintable(shownTexts().join('\n'));
    EXPECT_FALSE(manager->EliminaPrestazione(9999, "20240322"));
    EXPECT_EQ(errors().item(errors().count()).source, "Regarch.RegarchManager_C.EliminaPrestazione");
    EXPECT_EQ(snapshot(), before);
}

namespace {

// The meeting points of the processes: files in the run's shared folder.
void reach(const QString &point)
{
    QFile(QDir(inProcessesFolder()).filePath(point)).open(QIODevice::WriteOnly);
}

bool reached(const QStringList &points)
{
    return waitFor([&] {
        for (const QString &point : points)
            if (!QFile::exists(QDir(inProcessesFolder()).filePath(point)))
                return false;
        return true;
    }, 120000);
}

QStringList everyProcess(const QString &point, int processes)
{
    QStringList points;
    for (int process = 0; process < processes; ++process)
        points << point + QString::number(process);
    return points;
}

} // namespace

// The outcome of one call of a process: "ok", or what the refused call showed.
QString Rectifying::outcome(const std::function<void()> &call)
{
    errors().Clear();
    const int shown = ui->shown().size();
    call();
    QStringList told;
    for (int i = shown; i < ui->shown().size(); ++i)
        for (const ErrorEntry &entry : ui->shown().at(i).entries)
            told << entry.description;
    return manager->lastCallFailed() ? told.join(QStringLiteral(" | ")) : QStringLiteral("ok");
}

TEST_F(Rectifying, ProcessesChangingOneRegistrationAtOnceLetOneChangeThrough)
{
    constexpr int kProcesses = 4;
    const int named = registerTwoPersons();
    // Each workstation opens the registration before any of them saves its change.
    const QStringList outcomes = inProcesses(kProcesses, [&](int process) {
        if (!databases().OpenTemp())
            return QStringLiteral("no temporary database");
        manager = Regarch::createManager();
        const int copy = manager->RecuperaPrestazione(named);
        reach(QStringLiteral("aperta%1").arg(process));
        if (copy == 0 || !reached(everyProcess(QStringLiteral("aperta"), kProcesses)))
            return QStringLiteral("not opened");
        const QString date = QStringLiteral("2024041%1").arg(process);
        return outcome([&] { manager->ModificaPrestazione(copy, named, date); }) + QLatin1Char(' ') + date;
    });

    QString winner;
    for (const QString &line : outcomes) {
        if (line.startsWith(QLatin1String("ok "))) {
            EXPECT_TRUE(winner.isEmpty()) << qPrintable(outcomes.join('\n'));
            winner = line.mid(3);
        } else {
            EXPECT_EQ(line.left(line.size() - 9), kChangedElsewhere);
        }
    }
    ASSERT_FALSE(winner.isEmpty()) << qPrintable(outcomes.join('\n'));
    const QList<QVariantMap> all = registrations();
    ASSERT_EQ(all.size(), 4);
    for (int i = 0; i < 2; ++i)
        expectColumns(all.at(i), {{"idStato", 3}, {"DataRettifica", winner}});
    for (int i = 2; i < 4; ++i)
        expectColumns(all.at(i), {{"idStato", 1}, {"DataRettifica", winner}, {"idRettificato", named}});
}

// One workstation rectifies while another cancels: a registration cancelled meanwhile is
// neither rectified nor opened again for a change, one rectified meanwhile is not
// cancelled, and each refusal says what the other workstation did.
TEST_F(Rectifying, RectificationRacingACancellationIsToldWhatTheOtherWorkstationDid)
{
    const int cancelled = registerOne();
    const int rectified = registerOne({{"Cognome", "Bianchi"}});
    const QStringList outcomes = inProcesses(3, [&](int process) {
        if (!databases().OpenTemp())
            return QStringLiteral("no temporary database");
        manager = Regarch::createManager();
        QStringList told;
        if (process == 2) {
            const int copy = manager->RecuperaPrestazione(rectified);
            told << outcome([&] { manager->ModificaPrestazione(copy, rectified, QStringLiteral("20240410")); });
            reach(QStringLiteral("rettificata"));
        } else if (process == 1) {
            if (!reached({QStringLiteral("aperta"), QStringLiteral("rettificata")}))
                return QStringLiteral("never opened");
            told << outcome([&] { manager->EliminaPrestazione(rectified, "20240420"); });
            told << outcome([&] { manager->EliminaPrestazione(cancelled, "20240421"); });
            reach(QStringLiteral("annullata"));
        } else {
            const int copy = manager->RecuperaPrestazione(cancelled);
            reach(QStringLiteral("aperta"));
            if (copy == 0 || !reached({QStringLiteral("annullata")}))
                return QStringLiteral("not opened");
            told << outcome([&] { manager->ModificaPrestazione(copy, cancelled, QStringLiteral("20240425")); });
            errors().Clear();
            told << (manager->RecuperaPrestazione(cancelled) == 0 && errors().count() == 1 ? errors().item(1).description
                                                                                           : QStringLiteral("opened"));
        }
        return told.join(QLatin1Char('\n'));
    });

    EXPECT_EQ(outcomes, QStringList({kCancelledElsewhere + '\n' + kCancelledElsewhere, kChangedElsewhere + "\nok", "ok"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(idStato) FROM regarchPrestazioni WHERE idProgressivo = "
                                    "(SELECT idProgressivo FROM regarchPrestazioni WHERE idPrestazione = %1)")
                         .arg(cancelled))
                  .toString(),
              QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(idStato || ':' || DataRettifica) FROM (SELECT * FROM regarchPrestazioni "
                                    "WHERE idProgressivo = (SELECT idProgressivo FROM regarchPrestazioni WHERE idPrestazione = %1) "
                                    "ORDER BY idPrestazione)")
                         .arg(rectified))
                  .toString(),
              QStringLiteral("3:20240410,1:20240410"));
}

TEST_F(Rectifying, ASplitGroupChangedElsewhereIsNeitherChangedNorCancelledHere)
{
    constexpr int kProcesses = 3;
    registerGroup();
    const int b = registrations().at(1).value("idPrestazione").toInt();
    // All three open the group; the first saves its change; then the second changes it and
    // the third cancels it, each from what it opened.
    const QStringList outcomes = inProcesses(kProcesses, [&](int process) {
        if (!databases().OpenTemp())
            return QStringLiteral("no temporary database");
        manager = Regarch::createManager();
        const int copy = process == 2 ? -1 : manager->RecuperaPrestazione(b);
        reach(QStringLiteral("aperta%1").arg(process));
        if (copy == 0 || !reached(everyProcess(QStringLiteral("aperta"), kProcesses)))
            return QStringLiteral("not opened");
        if (process > 0 && !reached({QStringLiteral("salvata")}))
            return QStringLiteral("the first never saved");
        QString told;
        if (process == 2) {
            ui->answer(Interaction::Yes);
            told = outcome([&] { manager->EliminaPrestazione(b, "20240420"); });
        } else {
            told = outcome([&] { manager->ModificaFrazionata(copy, b, QStringLiteral("2024041%1").arg(process)); });
        }
        if (process == 0)
            reach(QStringLiteral("salvata"));
        return told;
    });

    EXPECT_EQ(outcomes, QStringList({"ok", kChangedElsewhere, kChangedElsewhere}));
    const QList<QVariantMap> now = inForce();
    ASSERT_EQ(now.size(), 3);
    for (const QVariantMap &row : now)
        expectColumns(row, {{"DataRettifica", "20240410"}, {"idRettificato", b}});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regarchPrestazioni").toInt(), 6);
}

namespace {

TEST_F(Rectifying, ADateThatLooksLikeTemplateTextStaysAValue)
{
    const int named = registerTwoPersons();
    const int before = registrations().size();
    const int copy = manager->RecuperaPrestazione(named);
    manager->ModificaPrestazione(copy, named, ":spc0, 'x'); DELETE FROM regarchPrestazioni; --");
    // Refused or stored as a text: never run as part of the statement.
    EXPECT_GE(registrations().size(), before);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM regarchPrestazioni").toInt(), 0);
}

} // namespace

// After a group is changed through one fraction, the version a sibling fraction's list row
// still names is refused with what happened: changed here, through that fraction.
TEST_F(Rectifying, ASiblingOfAGroupChangedHereIsRefusedNamingTheFraction)
{
    registerGroup();
    const QList<QVariantMap> before = registrations();
    const int second = before.at(1).value("idPrestazione").toInt();
    auto form = Regarch::createManager();
    form->ModificaFrazionata(form->RecuperaPrestazione(second), second, "20240410");
    ASSERT_FALSE(form->lastCallFailed());

    manager = Regarch::createManager();
    EXPECT_EQ(manager->RecuperaPrestazione(before.at(0).value("idPrestazione").toInt()), 0);
    ASSERT_EQ(errors().count(), 1);
    EXPECT_EQ(errors().item(1).description,
              "La registrazione è stata modificata da questa postazione, attraverso la frazione 2: riaprirla dall'elenco.");
}
