/*
 * Follows a client from the working data into the versions that the archive keeps of it: changed,
 * looked up, tested for cancellation and cancelled. A change that matters closes the version in
 * force, adds a new one and moves the client's link to it, and the tests read these rows back
 * directly. Several tests register a client first and then work on the state left by the previous
 * step, so their calls cannot be reordered. Since a false result may mean either "no" or a failed
 * call, lastCallFailed() is checked beside it.
 */
#include "tests/archive_engine/ArchiveFixture.h"
#include "platform/errors/ErrorNumbers.h"

class ClientChanges : public ArchiveFixture
{
protected:
    // A client registered once; answers the client's working id.
    int registeredClient(const QString &date = QStringLiteral("20240315"))
    {
        const int client = work.addPerson();
        manager->SalvaRegistrazione(work.addService({{client}}, {{"DataRegistrazione", date}}));
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_FALSE(manager->lastCallFailed());
        return client;
    }
    // The working row's pointer to its archive version. It is compared with idSoggetto of the
    // versions to see which one the client currently uses.
    static QVariant link(int client)
    {
        return scalar(QStringLiteral("SELECT idSoggettoRegarch FROM Soggetto WHERE IDSoggetto=%1").arg(client));
    }
};

struct ChangeCase
{
    const char *name;
    // A null pointer means that the working row is left as it is before the change is requested.
    const char *column;
    QVariant value;
    // The state expected on the added version: 1 after a new address, 4 after a new surname,
    // document kind or identification kind.
    int newState;   // -1: nothing is written
};

void PrintTo(const ChangeCase &c, std::ostream *out)
{
    *out << c.name;
}


class ClientChange : public ClientChanges, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(ClientChange, WritesANewVersionOnlyWhenSomethingChanged)
{
    const ChangeCase &c = GetParam();
    const int client = registeredClient();
    // Remembered before the change, since the link moves; the new version must name this old one
    // in idRettificato.
    const QVariant first = link(client);
    if (c.column)
        work.update("Soggetto", "IDSoggetto", client, {{c.column, c.value}});
    manager->ModificaSoggetto(client, "20240401");

    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(errors().entries().isEmpty());
    const QList<QVariantMap> versions = subjects();
    if (c.newState < 0) {
        EXPECT_EQ(versions.size(), 1);
        EXPECT_EQ(link(client), first);
        return;
    }
    // The old version is closed with state 3 and both rows carry the date of the change. An ASSERT
    // is needed because at(1) on a shorter list would be out of bounds.
    ASSERT_EQ(versions.size(), 2);
    expectColumns(versions.at(0), {{"idStato", 3}, {"DataRettifica", "20240401"}});
    expectColumns(versions.at(1), {{"idStato", c.newState}, {"DataRettifica", "20240401"}, {"idRettificato", first}});
    EXPECT_EQ(link(client), versions.at(1).value("idSoggetto"));
    // The registration follows the client only in state 4; after a change of address it keeps
    // state 0.
    EXPECT_EQ(registrations().value(0).value("idStato").toInt(), c.newState == 4 ? 4 : 0);
}

// OnlyTheCase writes the surname in capitals, the form in which the archive's messages show it,
// and so must not count as a change.
INSTANTIATE_TEST_SUITE_P(Cases, ClientChange,
                         ::testing::Values(ChangeCase{"Unchanged", nullptr, {}, -1},
                                           ChangeCase{"OnlyTheCase", "Cognome", "ROSSI", -1},
                                           ChangeCase{"Address", "IndirizzoResidenza", "Via Nuova 2", 1},
                                           ChangeCase{"Surname", "Cognome", "Rossini", 4},
                                           ChangeCase{"DocumentKind", "lnkTipoDocumento", 3, 4},
                                           ChangeCase{"IdentificationKind", "TipoIdentificazione", 3, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClientChanges, AClientNeverInTheArchiveGetsAFirstVersion)
{
    const int client = work.addPerson();
    manager->ModificaSoggetto(client, "20240401");
    EXPECT_FALSE(manager->lastCallFailed());
    // A first version has nothing to rectify, and its date column then holds eight blanks, not an
    // empty string.
    expectColumns(row("SELECT * FROM regarchSoggetti"), {{"idStato", 0}, {"DataRettifica", QString(8, QLatin1Char(' '))}});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sgnSoggetti").toInt(), 1);
}

TEST_F(ClientChanges, ExistenceOfAClientInTheArchive)
{
    const int registered = registeredClient();
    EXPECT_TRUE(manager->EsisteSoggetto(registered));
    EXPECT_FALSE(manager->lastCallFailed());

    // Without a link the tax code finds the version in force.
    const int sameCode = work.addPerson({{"CodiceFiscale", "RSSMRA80A01H0001"}});
    EXPECT_TRUE(manager->EsisteSoggetto(sameCode));

    // With neither a link nor a tax code to search by, the answer is a plain false without an
    // error, unlike the broken link below.
    const int never = work.addPerson({{"CodiceFiscale", ""}});
    EXPECT_FALSE(manager->EsisteSoggetto(never));
    EXPECT_FALSE(manager->lastCallFailed());
    EXPECT_TRUE(errors().entries().isEmpty());

    // A link to a version no longer in force.
    databases().regarchConnection().Execute("UPDATE regarchSoggetti SET idStato = 3");
    // The link still points to a row, but state 3 puts that row out of force. The result is again
    // false, this time with a failed call and an entry for the user.
    EXPECT_FALSE(manager->EsisteSoggetto(registered));
    EXPECT_TRUE(manager->lastCallFailed());
    ASSERT_EQ(errors().count(), 1);
    EXPECT_EQ(errors().item(1).number, ErrorNumbers::UserMessage);
    EXPECT_EQ(errors().item(1).source, "Regarch.Soggetti_C.esiste");
    EXPECT_EQ(errors().item(1).description,
              "Il soggetto ROSSI MARIO non è stato trovato nell'archivio unico!\r\n"
              "Si consiglia di effettuare le copie di sicurezza e ritentare l'operazione eliminando prima il soggetto indicato.");
}

TEST_F(ClientChanges, AClientMayBeCancelledOnlyWhenNoRegistrationNamesIt)
{
    const int client = registeredClient();
    const int registration = scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni").toInt();
    EXPECT_FALSE(manager->SoggettoEliminabile(client));
    ASSERT_TRUE(manager->EliminaPrestazione(registration, "20240320"));
    EXPECT_TRUE(manager->SoggettoEliminabile(client));
    EXPECT_FALSE(manager->lastCallFailed());

    // A registration changed before its cancellation still names the client.
    const int changed = registeredClient("20240325");
    const int named = scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni").toInt();
    // The editing copy returned by RecuperaPrestazione goes back into the same manager's
    // ModificaPrestazione together with the id it was read from.
    manager = Regarch::createManager();
    manager->ModificaPrestazione(manager->RecuperaPrestazione(named), named, "20240326");
    ASSERT_FALSE(manager->lastCallFailed());
    // The change added a row with a higher id, so the maximum is read again; named would be the
    // superseded row.
    ASSERT_TRUE(manager->EliminaPrestazione(scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni").toInt(), "20240327"));
    EXPECT_FALSE(manager->SoggettoEliminabile(changed));

    const int stranger = work.addPerson();
    EXPECT_FALSE(manager->SoggettoEliminabile(stranger));
    EXPECT_TRUE(manager->lastCallFailed());
    // Entries are counted from 1, so the item at count() is the last one added.
    EXPECT_EQ(errors().item(errors().count()).source, "Regarch.RegarchManager_C.SoggettoEliminabile");
}

TEST_F(ClientChanges, CancellingAClientCancelsItsVersionInForce)
{
    const int client = registeredClient();
    work.update("Soggetto", "IDSoggetto", client, {{"IndirizzoResidenza", "Via Nuova 2"}});
    manager->ModificaSoggetto(client, "20240401");

    // Still named by a registration in force: refused, the version stays in force.
    const QStringList before = snapshot();
    manager->EliminaSoggetto(client, "20240402");
    // The refusal leaves two traces: the reason, already shown to the user, and the single
    // Abandoned entry in the list.
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(shownTexts().contains("Il soggetto ROSSI MARIO non è eliminabile perchè collegato a prestazioni consolidate!"));
    expectOnlyFailure(ErrorNumbers::Abandoned, "Regarch.RegarchManager_C.EliminaSoggetto");

    // The caller shows the list after a failed call, which empties it.
    errors().ShowErrors();
    ASSERT_TRUE(manager->EliminaPrestazione(scalar("SELECT MAX(idPrestazione) FROM regarchPrestazioni").toInt(), "20240402"));
    manager->EliminaSoggetto(client, "20240403");
    EXPECT_FALSE(manager->lastCallFailed());
    const QList<QVariantMap> versions = subjects();
    ASSERT_EQ(versions.size(), 2);
    expectColumns(versions.at(0), {{"idStato", 3}, {"DataRettifica", "20240401"}});
    // Cancelling adds no third version. The one in force goes to state 2 and its date moves from 1
    // to 3 April, while the closed version keeps its own.
    expectColumns(versions.at(1), {{"idStato", 2}, {"DataRettifica", "20240403"}});

    // Nothing in force is left to cancel.
    manager->EliminaSoggetto(client, "20240404");
    EXPECT_TRUE(manager->lastCallFailed());
    EXPECT_EQ(errors().item(errors().count()).source, "Regarch.RegarchManager_C.EliminaSoggetto");
}

TEST_F(ClientChanges, TheChangeNestsInTheCallersTransactions)
{
    const int client = registeredClient();
    const QStringList before = snapshot();
    // As the client form saves: its own levels on both databases, then the archive.
    databases().mainTransactions().BeginTrans();
    databases().regarchTransactions().BeginTrans();
    work.update("Soggetto", "IDSoggetto", client, {{"IndirizzoResidenza", "Via Nuova 2"}});
    manager->ModificaSoggetto(client, "20240401");
    ASSERT_FALSE(manager->lastCallFailed());
    // Read inside the open transactions, where both versions are already visible although the
    // caller has not committed.
    EXPECT_EQ(subjects().size(), 2);
    // The form's own failure afterwards undoes what the engine committed inside it.
    databases().regarchTransactions().RollbackTrans();
    databases().mainTransactions().RollbackTrans();
    EXPECT_EQ(snapshot(), before);

    databases().mainTransactions().BeginTrans();
    // The blank birth date makes the engine refuse the client, so this time the failure comes from
    // inside the call and not from the caller.
    work.update("Soggetto", "IDSoggetto", client, {{"DataNascita", ""}});
    manager->ModificaSoggetto(client, "20240401");
    EXPECT_TRUE(manager->lastCallFailed());
    // The failed call rolled back its own level only: the form's write is still there.
    EXPECT_TRUE(databases().mainTransactions().inTransaction());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataNascita FROM Soggetto WHERE IDSoggetto=%1").arg(client)).toString(), "");
    EXPECT_EQ(subjects().size(), 1);
    // Closes the level that the failed call rightly left open, and with it discards the blank
    // birth date.
    databases().mainTransactions().RollbackTrans();
}
