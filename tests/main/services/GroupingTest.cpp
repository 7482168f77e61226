#include "tests/main/services/ServicesFixture.h"

#include "main/services/PreElaborazionePrestazioni.h"

#include <QRegularExpression>

namespace {

using Grouping = Services;

TEST_F(Grouping, RunsOfOnePersonAndOneDescriptionBecomeGroupsMarkedByTheirEarliest)
{
    const int anna = work.addPerson({{"Denominazione", "Anna"}});
    const int bruno = work.addPerson({{"Denominazione", "Bruno"}});
    const int carla = work.addPerson({{"Denominazione", "Carla"}});
    const int dario = work.addPerson({{"Denominazione", "Dario"}});
    const int elena = work.addPerson({{"Denominazione", "Elena"}});
    auto small = [](const char *description, const char *date, double amount = 100) {
        return QVariantMap{{"Descrizione", description}, {"DataRegistrazione", date}, {"ImportoEuro", amount}};
    };
    struct Case
    {
        const char *what;
        int id;
        int markedBy;   // the service whose id marks its group; 0 for none
    };
    QList<Case> cases;
    // Registered on 3, 1 and 2 March: all take the id of the one of 1 March.
    const int third = service(anna, small("Consulenza", "20240303"));
    const int first = service(anna, small("Consulenza", "20240301"));
    const int second = service(anna, small("Consulenza", "20240302"));
    cases << Case{"3 March", third, first} << Case{"1 March", first, first} << Case{"2 March", second, first};
    // Letter case and a trailing blank make other keys.
    cases << Case{"Tenuta", service(bruno, small("Tenuta", "20240301")), 0}
          << Case{"tenuta", service(bruno, small("tenuta", "20240302")), 0}
          << Case{"Paghe", service(bruno, small("Paghe", "20240303")), 0}
          << Case{"Paghe + blank", service(bruno, small("Paghe ", "20240304")), 0};
    // The client of one service acts for the client of another: one person.
    const int asClient = service(carla, small("Bilancio", "20240301"));
    cases << Case{"as client", asClient, asClient} << Case{"acting", service(dario, small("Bilancio", "20240302"), carla), asClient};
    // Several persons: never grouped, although each alone would be.
    cases << Case{"two persons", work.addService({WorkingServices::Person(anna), WorkingServices::Person(bruno)},
                                                 small("Consulenza", "20240228")),
                  0};
    // Amounts: 0, 15000 and a negative one are no candidates; 14999.99 is.
    cases << Case{"0 euro", service(elena, small("Paghe", "20240101", 0)), 0}
          << Case{"15000 euro", service(elena, small("Paghe", "20240102", 15000)), 0}
          << Case{"negative", service(elena, small("Paghe", "20240103", -5)), 0};
    // Years apart, and any amount below 15000: the earliest, of 2019, marks them.
    const int big = service(elena, small("Paghe", "20240104", 14999.99));
    const int of2019 = service(elena, small("Paghe", "20190105"));
    cases << Case{"14999.99", big, of2019} << Case{"2019", of2019, of2019}
          << Case{"2024", service(elena, small("Paghe", "20240105")), of2019};
    // Fixed by hand: a linked pair keeps its mark, an unlinked one stays single.
    const int linked = service(dario, small("Visura", "20240301"));
    const int linkedToo = service(dario, small("Visura", "20240302"));
    work.update(QStringLiteral("Prestazioni"), QStringLiteral("IDPrestazione"), linked, {{"Frazione", -linked}, {"ModificatoUtente", 1}});
    work.update(QStringLiteral("Prestazioni"), QStringLiteral("IDPrestazione"), linkedToo, {{"Frazione", -linked}, {"ModificatoUtente", 1}});
    const int unlinked = service(dario, small("Visura", "20240303"));
    work.update(QStringLiteral("Prestazioni"), QStringLiteral("IDPrestazione"), unlinked, {{"Frazione", 0}, {"ModificatoUtente", 1}});
    cases << Case{"linked", linked, linked} << Case{"linked too", linkedToo, linked} << Case{"unlinked", unlinked, 0};
    // No person at all: its old automatic mark is cleared.
    const int nobody = work.insert(QStringLiteral("Prestazioni"), {{"Descrizione", "Paghe"}, {"ImportoEuro", 10.0}, {"Frazione", -7}});
    cases << Case{"no person", nobody, 0};

    ASSERT_TRUE(ModuloMain::PreElaborazionePrestazioni()) << errors().join(QLatin1Char('\n')).toStdString();
    for (const Case &c : cases) {
        const QString expected = QString::number(-c.markedBy);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Frazione FROM Prestazioni WHERE IDPrestazione = ?"), {c.id}), expected) << c.what;
    }
}

TEST_F(Grouping, AGroupWhoseMarkingServiceLeftItTakesTheLowestIdOfTheRest)
{
    const int anna = work.addPerson();
    QList<int> ids;
    for (const char *date : {"20240301", "20240302", "20240303"})
        ids << service(anna, {{"Descrizione", "Paghe"}, {"DataRegistrazione", date}, {"ImportoEuro", 50.0}});
    for (int id : ids)
        work.update(QStringLiteral("Prestazioni"), QStringLiteral("IDPrestazione"), id, {{"Frazione", -ids[0]}, {"ModificatoUtente", 1}});
    // The first one is unlinked and later given back to the automatic grouping: without
    // the new mark, its next automatic group would take in the other two.
    work.update(QStringLiteral("Prestazioni"), QStringLiteral("IDPrestazione"), ids[0], {{"Frazione", 0}, {"ModificatoUtente", 0}});
    service(anna, {{"Descrizione", "Paghe"}, {"DataRegistrazione", "20240304"}, {"ImportoEuro", 50.0}});
    const int partner = service(anna, {{"Descrizione", "Paghe"}, {"DataRegistrazione", "20240305"}, {"ImportoEuro", 50.0}});
    ASSERT_TRUE(ModuloMain::PreElaborazionePrestazioni());
    EXPECT_EQ(marks(), (QStringList{QStringLiteral("%1:-%1/0").arg(ids[0]), QStringLiteral("%1:-%1/1").arg(ids[1]),
                                    QStringLiteral("%1:-%2/1").arg(ids[2]).arg(ids[1]), QStringLiteral("%1:-%2/0").arg(partner - 1).arg(ids[0]),
                                    QStringLiteral("%1:-%2/0").arg(partner).arg(ids[0])}));
}

// The pointer as the program set it, each time.
class PointerLog : public ScriptedInteraction
{
public:
    void setMousePointer(int pointer) override
    {
        log << pointer;
        ScriptedInteraction::setMousePointer(pointer);
    }
    QList<int> log;
};

TEST_F(Grouping, OneTransactionWithTheHourglass)
{
    const int anna = work.addPerson();
    const int a = service(anna, {{"ImportoEuro", 10.0}, {"DataRegistrazione", "20240301"}});
    const int b = service(anna, {{"ImportoEuro", 10.0}, {"DataRegistrazione", "20240302"}});
    auto pointer = std::make_shared<PointerLog>();
    Interaction::install(pointer);
    ASSERT_TRUE(ModuloMain::PreElaborazionePrestazioni());
    EXPECT_EQ(pointer->log, (QList<int>{Interaction::Hourglass, Interaction::DefaultPointer}));
    const QStringList grouped = marks();
    EXPECT_EQ(grouped, (QStringList{QStringLiteral("%1:-%1/0").arg(a), QStringLiteral("%1:-%2/0").arg(b).arg(a)}));

    // A group that cannot be written leaves every mark as it was, the reset included.
    service(work.addPerson(), {{"ImportoEuro", 10.0}});
    execute(QStringLiteral("CREATE TRIGGER Rifiuta BEFORE UPDATE OF Frazione ON Prestazioni WHEN NEW.Frazione < 0 "
                           "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    pointer->log.clear();
    EXPECT_THROW(ModuloMain::PreElaborazionePrestazioni(), KvError);
    EXPECT_EQ(marks().mid(0, 2), grouped);
    EXPECT_EQ(pointer->log.last(), Interaction::DefaultPointer);
    ASSERT_FALSE(ErrorReporter::instance().entries().isEmpty());
    const ErrorEntry &failure = ErrorReporter::instance().entries().first();
    EXPECT_TRUE(failure.source.endsWith(QStringLiteral(".ModuloMain.updatecid"))) << failure.source.toStdString();
    EXPECT_TRUE(failure.description.contains(QStringLiteral("rifiutato"))) << failure.description.toStdString();
    EXPECT_FALSE(databases().mainTransactions().inTransaction());
}

} // namespace

// A command file that rebuilds the services' table the usual way drops the triggers that
// count its changes: the counter is trusted no more, and an edit made since still regroups.
TEST_F(Grouping, TheCounterIsTrustedOnlyWhileItsTriggersCount)
{
    const int anna = work.addPerson();
    const int first = service(anna, {{"Descrizione", "Paghe"}, {"DataRegistrazione", "20240301"}, {"ImportoEuro", 50.0}});
    const int second = service(anna, {{"Descrizione", "Paghe"}, {"DataRegistrazione", "20240302"}, {"ImportoEuro", 50.0}});
    const auto marks = [&] {
        return scalar(QStringLiteral("SELECT group_concat(Frazione, ' ') FROM (SELECT Frazione FROM Prestazioni WHERE IDPrestazione IN (?, ?) "
                                     "ORDER BY IDPrestazione)"),
                      {first, second});
    };
    ASSERT_TRUE(ModuloMain::PreElaborazioneSeModificate());
    EXPECT_EQ(marks(), QStringLiteral("-%1 -%1").arg(first));

    const QString table = scalar(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'Prestazioni'"));
    execute(QString(table).replace(QRegularExpression(QStringLiteral("^CREATE TABLE \\[?Prestazioni\\]?")), QStringLiteral("CREATE TABLE Prestazioni_nuova")));
    execute(QStringLiteral("INSERT INTO Prestazioni_nuova SELECT * FROM Prestazioni"));
    execute(QStringLiteral("DROP TABLE Prestazioni"));
    execute(QStringLiteral("ALTER TABLE Prestazioni_nuova RENAME TO Prestazioni"));
    execute(QStringLiteral("UPDATE Prestazioni SET Descrizione = 'Tenuta' WHERE IDPrestazione = ?"), {second});
    ASSERT_TRUE(ModuloMain::PreElaborazioneSeModificate());
    EXPECT_EQ(marks(), QStringLiteral("0 0"));
}
