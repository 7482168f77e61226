#include "tests/archive_engine/ArchiveFixture.h"

#include <QDate>

namespace {

QString stored(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString shown(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class Dates : public ArchiveFixture
{
protected:
    // True when a shown text begins with the given one (the service or subject line follows).
    bool shownStarting(const QString &start) const
    {
        for (const QString &text : shownTexts())
            if (text.startsWith(start))
                return true;
        return false;
    }
};

// Every operation that dates the archive, with a date after today, far in the future, before
// the archive and today. Refused, nothing is written; today's go through, and no warning names
// a refused date: none was left behind for later changes to follow.
TEST_F(Dates, AfterTodayOrBeforeTheArchiveNothingIsWrittenAndTodayPasses)
{
    const int client = work.addPerson();
    manager->SalvaRegistrazione(work.addService({{client}}));
    ASSERT_FALSE(manager->lastCallFailed());
    const int row = scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni").toInt();

    const QDate today = QDate::currentDate();
    const QString yearLater = QStringLiteral("Non è possibile inserire una registrazione per l'anno %1: è successivo all'anno in corso!");
    const auto after = [](const char *what, const QDate &date) {
        return QStringLiteral("La %1 %2 è successiva alla data odierna!").arg(QLatin1String(what), shown(date));
    };
    const auto before = [](const char *what, const QDate &date) {
        return QStringLiteral("La %1 %2 è precedente al 2006, primo anno dell'archivio!").arg(QLatin1String(what), shown(date));
    };
    const QDate tomorrow = today.addDays(1);
    const QDate far(9999, 12, 31);
    const QDate old(1900, 1, 1);
    const struct
    {
        QDate date;
        QString registration;   // "" where it passes
        bool onlyFinding;       // the numbering refused it: nothing else is said
        QString rectification, cancellation, clientChange;
    } cases[] = {
        {tomorrow, tomorrow.year() > today.year() ? yearLater.arg(tomorrow.year()) : after("data di registrazione", tomorrow),
         tomorrow.year() > today.year(), after("data di rettifica", tomorrow), after("data di eliminazione", tomorrow),
         after("data di rettifica", tomorrow)},
        {far, yearLater.arg(9999), true, after("data di rettifica", far), after("data di eliminazione", far), after("data di rettifica", far)},
        {old, QStringLiteral("Non è possibile inserire una registrazione per anni precedenti il 2006!"), true, before("data di rettifica", old),
         before("data di eliminazione", old), before("data di rettifica", old)},
        {today, QString(), false, QString(), QString(), QString()},
    };
    int address = 0;
    for (const auto &c : cases) {
        const QString date = stored(c.date);
        SCOPED_TRACE(qPrintable(date));
        const bool refused = !c.registration.isEmpty();
        const auto expect = [&](const char *operation, bool failed, const QString &message, const QStringList &before) {
            SCOPED_TRACE(operation);
            if (!refused) {
                EXPECT_FALSE(failed) << qPrintable(shownTexts().join('\n'));
                // No refused date was left for the later ones to follow.
                for (const QString &text : shownTexts())
                    for (const QDate &date : {tomorrow, far, old})
                        EXPECT_FALSE(text.contains(shown(date))) << qPrintable(text);
                return;
            }
            EXPECT_TRUE(failed);
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(shownStarting(message)) << qPrintable(message) << "\nshown:\n" << qPrintable(shownTexts().join('\n'));
        };
        const auto fresh = [this] {
            ui = ScriptedInteraction::install();
            errors().Clear();
        };

        fresh();
        auto own = Regarch::createManager();
        const int copy = own->RecuperaPrestazione(row);
        ASSERT_NE(copy, 0);
        QStringList before = snapshot();
        // The rectified service is dated before the client's changes: a warning to accept.
        if (!refused)
            ui->answer(1);
        own->ModificaPrestazione(copy, row, date);
        expect("rectification", own->lastCallFailed(), c.rectification, before);

        fresh();
        work.update("Soggetto", "IDSoggetto", client, {{"IndirizzoResidenza", QStringLiteral("Via Roma %1").arg(++address)}});
        before = snapshot();
        manager->ModificaSoggetto(client, date);
        expect("client change", manager->lastCallFailed(), c.clientChange, before);

        fresh();
        const int service = work.addService({{work.addPerson()}}, {{"DataRegistrazione", date}});
        before = snapshot();
        manager->SalvaRegistrazione(service);
        expect("registration", manager->lastCallFailed(), c.registration, before);
        if (c.onlyFinding) {
            EXPECT_EQ(shownTexts(), QStringList{c.registration}) << "a refused numbering checks nothing further";
        }

        fresh();
        const int inForce = scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni WHERE idStato IN (0, 1, 4)"
                                   " AND idProgressivo = '000001'").toInt();
        before = snapshot();
        const bool cancelled = manager->EliminaPrestazione(inForce, date);
        expect("cancellation", !cancelled, c.cancellation, before);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regarchPrestazioni WHERE Data > DataRettifica AND DataRettifica <> '        '"
                     " OR DataRettifica > '" + stored(today) + "' OR Data > '" + stored(today) + "'").toInt(), 0);
}

// The client's own dates are facts already happened: one after today stops the registration.
TEST_F(Dates, ASubjectsDateAfterTodayStopsItsRegistration)
{
    const struct
    {
        const char *column;
        const char *message;
    } cases[] = {
        {"DataIdentificazione", "La data di identificazione 31/12/9999 è successiva alla data odierna!\r\nSoggetto: ROSSI MARIO"},
        {"DataNascita", "La data di nascita 31/12/9999 è successiva alla data odierna!\r\nSoggetto: ROSSI MARIO"},
        {"DataRilascio", "La data del documento 31/12/9999 è successiva alla data odierna!\r\nSoggetto: ROSSI MARIO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        ui = ScriptedInteraction::install();
        errors().Clear();
        const int service = work.addService({{work.addPerson({{c.column, "99991231"}})}});
        const QStringList before = snapshot();
        manager->SalvaRegistrazione(service);
        EXPECT_TRUE(manager->lastCallFailed());
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(shownTexts().contains(QString::fromUtf8(c.message))) << qPrintable(shownTexts().join('\n'));
    }
}

// The accent signs make a name of 30 letters longer than the report extension's column: it is
// kept cut as the subject's name is, where the older report reads it into columns of 30.
TEST_F(Dates, AThirtyLetterAccentedNameIsRegisteredAndReadBack)
{
    const QString surname = QStringLiteral("Santangelo Dellacquaviva Perrè");
    const QString name = QStringLiteral("Maria Addolorata Concetta Rosè");
    ASSERT_EQ(surname.size(), 30);
    ASSERT_EQ(name.size(), 30);
    const int representative = work.addPerson({{"Cognome", surname}, {"Nome", name}});
    const int company = work.addCompany({{"IDRappresentanteLegale", representative}});
    const int person = work.addPerson({{"Cognome", surname}, {"Nome", name}});
    manager->SalvaRegistrazione(work.addService({{person}, {company}}));
    ASSERT_FALSE(manager->lastCallFailed()) << qPrintable(shownTexts().join('\n'));

    const auto extension = [](int client) {
        return row(QStringLiteral("SELECT E.* FROM sgnSoggetti E JOIN Soggetto S ON S.idSoggettoRegarch = E.idSoggettoRegarch"
                                  " WHERE S.IDSoggetto = %1")
                       .arg(client));
    };
    expectColumns(row(QStringLiteral("SELECT Denominazione FROM regarchSoggetti WHERE idCodice = '%1'").arg(person)),
                  {{"Denominazione", "SANTANGELO DELLACQUAVIVA PERRE´ MARIA ADDOLORATA CONCETTA ROSE´"}});
    expectColumns(extension(person), {{"Cognome", "SANTANGELO DELLACQUAVIVA PERRE"}, {"Nome", "MARIA ADDOLORATA CONCETTA ROSE"}});
    expectColumns(extension(company), {{"rlCognome", surname}, {"rlNome", name}});

    // A later change writes the extension again, the same way.
    work.update("Soggetto", "IDSoggetto", person, {{"IndirizzoResidenza", "Via Nuova 2"}});
    manager->ModificaSoggetto(person, stored(QDate::currentDate()));
    ASSERT_FALSE(manager->lastCallFailed()) << qPrintable(shownTexts().join('\n'));
    expectColumns(extension(person), {{"Cognome", "SANTANGELO DELLACQUAVIVA PERRE"}, {"Nome", "MARIA ADDOLORATA CONCETTA ROSE"}});
}
