/*
 * Exercises the shared list of errors and warnings and the way it is shown to the operator.
 * Entries go in through Report, Add or Ask; ShowErrors, ShowSaveErrors and Answer then present
 * them, and a scripted operator records each presentation and supplies the replies. The rules
 * under test decide what is counted, what is merged, what stays hidden and what text is shown. The
 * reporter is a single instance, so the counts below hold only if the list is empty when a test
 * begins.
 */
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

// The same object on each call: entries stay from one call to the next until they are shown,
// removed or cleared.
ErrorReporter &reporter()
{
    return ErrorReporter::instance();
}

// Keep the returned pointer for the whole test: shown() lists what was presented so far, and
// answer() queues a reply for a question still to come.
std::shared_ptr<ScriptedInteraction> scripted()
{
    return ScriptedInteraction::install();
}

TEST(ErrorReporter, CollectsInOrderAndCountsKinds)
{
    // The number decides the kind: a UserMessage counts as a warning, while the -3 added next
    // counts as an error.
    reporter().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("Codice fiscale errato"), QStringLiteral("Kestrova.Soggetto_F.Save"), 0, true, 0);
    EXPECT_TRUE(reporter().hasWarnings());
    EXPECT_FALSE(reporter().hasErrors());
    reporter().Add(-3, QStringLiteral("Manca il documento"), QStringLiteral("Regarch.Check"), 1, QString());
    EXPECT_TRUE(reporter().hasErrors());
    // The same failure passed on by each level of a call chain is recorded once.
    reporter().Report(ErrorNumbers::AlreadyReported, 0, QStringLiteral("Salvataggio non riuscito"), QStringLiteral("a"));
    reporter().Report(ErrorNumbers::AlreadyReported, 0, QStringLiteral("Salvataggio non riuscito"), QStringLiteral("b"));
    // The warning, the -3 and one AlreadyReported. The second AlreadyReported has the same text
    // but another source ("b" after "a"), so the source does not keep the two apart.
    ASSERT_EQ(reporter().errorCount(), 3);

    // Items count from 1 and come back by reference, so the text added here lands in the stored
    // entry.
    reporter().item(2).description += QStringLiteral("\r\nSoggetto: Rossi");
    EXPECT_EQ(reporter().item(2).description, QStringLiteral("Manca il documento\r\nSoggetto: Rossi"));
    // Later entries move down: the -3 was item 2 and is now item 1. Two entries are left, so
    // removing item 5 throws instead of being ignored.
    reporter().Remove(1);
    EXPECT_EQ(reporter().item(1).number, -3);
    EXPECT_THROW(reporter().Remove(5), KvError);
    reporter().Clear();
    EXPECT_EQ(reporter().errorCount(), 0);
}

TEST(ErrorReporter, ShowingEmptiesTheListAndHidesAbandonments)
{
    auto operatorDesk = scripted();
    reporter().ShowErrors();
    EXPECT_TRUE(operatorDesk->shown().isEmpty()) << "an empty list shows nothing";

    reporter().Report(ErrorNumbers::Abandoned, 0, QStringLiteral("PIN rifiutato"), QStringLiteral("x"));
    reporter().ShowErrors();
    EXPECT_TRUE(operatorDesk->shown().isEmpty()) << "an abandonment is not a failure";

    reporter().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("#Impostazione mancante"), QStringLiteral("x"));
    reporter().ShowSaveErrors();
    ASSERT_EQ(operatorDesk->shown().size(), 1);
    // The flags tell a failed save apart, so the presentation can differ from that of other
    // errors.
    EXPECT_EQ(operatorDesk->shown().first().flags, static_cast<int>(ErrorReporter::Presentation::ShowSave));
    EXPECT_EQ(reporter().errorCount(), 0);
    // The first showing emptied the list, so this call finds nothing and the count of
    // presentations stays at 1.
    reporter().ShowErrors();
    EXPECT_EQ(operatorDesk->shown().size(), 1) << "a list is never shown twice";
}

// A failure passed on without a text is never an empty line of the list; alone, it
// still tells that the operation failed.
TEST(ErrorReporter, AnEntryWithoutTextIsNeverShownEmpty)
{
    auto operatorDesk = scripted();
    // One entry with a text, one with an empty text and one of blanks only: three reports, but a
    // single line is shown.
    reporter().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("Nome Non Inserito!"), QStringLiteral("Studio_f.Save"));
    reporter().Report(ErrorNumbers::AlreadyReported, 0, QString(), QStringLiteral("Studio_f.Save"));
    reporter().Report(ErrorNumbers::GenericMessage, 0, QStringLiteral("  "), QStringLiteral("Studio_f.Save"));
    reporter().ShowSaveErrors();
    ASSERT_EQ(operatorDesk->shown().size(), 1);
    QStringList texts;
    for (const ErrorEntry &entry : operatorDesk->shown().first().entries)
        texts << entry.description;
    EXPECT_EQ(texts, QStringList{QStringLiteral("Nome Non Inserito!")});

    // With no other entry to speak for it, the empty one gets a general text instead of being
    // dropped.
    reporter().Report(ErrorNumbers::AlreadyReported, 0, QString(), QStringLiteral("Studio_f.Save"));
    reporter().ShowErrors();
    ASSERT_EQ(operatorDesk->shown().size(), 2);
    ASSERT_EQ(operatorDesk->shown().last().entries.size(), 1);
    EXPECT_EQ(operatorDesk->shown().last().entries.first().description, QStringLiteral("Operazione non riuscita."));
}

// What a caller passes on after the operator's own No is no failure: nothing is shown,
// while a real message reported beside it still is.
TEST(ErrorReporter, WhatFollowsAnAbandonmentIsNotShownAsAFailure)
{
    auto operatorDesk = scripted();
    reporter().Report(ErrorNumbers::Abandoned, 0, QStringLiteral("Operazione annullata dall'utente."), QStringLiteral("x"), 0);
    reporter().Report(ErrorNumbers::AlreadyReported, 0, QString(), QStringLiteral("Incaricato_f.Save"));
    // Even a text of its own does not bring an AlreadyReported entry back once an abandonment
    // stands before it in the list.
    reporter().Report(ErrorNumbers::AlreadyReported, 0, QStringLiteral("La segnalazione non è stata salvata."), QStringLiteral("y"));
    reporter().ShowSaveErrors();
    EXPECT_TRUE(operatorDesk->shown().isEmpty());

    reporter().Report(ErrorNumbers::Abandoned, 0, QStringLiteral("Operazione annullata dall'utente."), QStringLiteral("x"), 0);
    // A UserMessage is a failure in its own right. The shown text is exactly this message, so the
    // abandonment's own text is left out of it.
    reporter().Report(ErrorNumbers::UserMessage, 0, QStringLiteral("Archivio non raggiungibile."), QStringLiteral("z"));
    reporter().ShowErrors();
    ASSERT_EQ(operatorDesk->shown().size(), 1);
    EXPECT_EQ(operatorDesk->shown().first().text, QStringLiteral("Archivio non raggiungibile."));
}

TEST(ErrorReporter, AnswerAndAsk)
{
    auto operatorDesk = scripted();
    // With an empty list Answer returns 1 without asking, so a caller may call it in every case
    // and stop on 2.
    EXPECT_EQ(reporter().Answer(), 1) << "nothing to ask about: go on";
    EXPECT_TRUE(operatorDesk->shown().isEmpty());

    reporter().Report(1, 0, QStringLiteral("Importo elevato"), QStringLiteral("x"), 0);
    // The reply is queued before the question, because Answer asks and returns within the same
    // call.
    operatorDesk->answer(2);
    EXPECT_EQ(reporter().Answer(), 2);
    operatorDesk->answer(1);
    reporter().Report(1, 0, QStringLiteral("Importo elevato"), QStringLiteral("x"), 0);
    EXPECT_EQ(reporter().Answer(), 1);

    // Ask records a warning, asks at once and keeps the reply for Answer.
    operatorDesk->answer(2);
    // One queued reply serves two calls: Ask uses it up and returns 2, and Answer then gives the
    // same 2 without asking again.
    EXPECT_EQ(reporter().Ask(ErrorNumbers::EngineWarnings, QStringLiteral("<b>Proseguire?</b>"), QString(), 0, QString()), 2);
    EXPECT_TRUE(reporter().hasWarnings());
    EXPECT_EQ(reporter().Answer(), 2);
    EXPECT_EQ(operatorDesk->pendingAnswers(), 0);
}

} // namespace
