#include "main/users/VerificaPIN.h"
#include "platform/common/CommonApplication.h"
#include "platform/components/PasswordHash.h"
#include "platform/errors/ErrorNumbers.h"
#include "tests/support/OpenedFirm.h"

#include <gtest/gtest.h>

namespace {

class PinCheck : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        Utility::PinVerificato = false;
    }

    // A firm record with that PIN (hashed) and option; IDStudio set to it.
    void firmRecord(const QString &pin, int everyTime)
    {
        const QString stored = pin.trimmed().isEmpty() ? pin : PasswordHash::hash(pin);
        execute(QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente) VALUES ('%1', %2)").arg(stored).arg(everyTime));
        folder.set(QStringLiteral("IDStudio"), scalar(QStringLiteral("SELECT max(IDStudio) FROM Studio")));
    }
    static void execute(const QString &sql) { CommonApplication::instance().databaseManager().mainConnection().Execute(sql); }
    static QString scalar(const QString &sql)
    {
        auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(sql);
        const QString value = rows->eof() ? QString() : rows->field(0).value().toString();
        rows->Close();
        return value;
    }
    QStringList messages() const { return desk->messages(); }
};

TEST_F(PinCheck, OncePerRunOrAtEveryWriteAsTheFirmChose)
{
    firmRecord(QStringLiteral("Segreto1"), 0);
    typePin(QStringLiteral("Segreto1"));
    EXPECT_TRUE(Utility::VerificaPIN());
    EXPECT_TRUE(Utility::VerificaPIN());
    EXPECT_EQ(pinQuestions, QStringList{QStringLiteral("Inserire il codice P.I.N.")});

    execute(QStringLiteral("UPDATE Studio SET RichiestaPinSingolarmente = 1"));
    typePin(QStringLiteral("Segreto1"));
    typePin(QStringLiteral("Segreto1"));
    EXPECT_TRUE(Utility::VerificaPIN());
    EXPECT_TRUE(Utility::VerificaPIN());
    EXPECT_EQ(pinQuestions.size(), 3);
    EXPECT_EQ(unexpectedPins, 0);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(PinCheck, AWrongPinIsRefusedAndAskedAgainUntilRightOrCancelled)
{
    firmRecord(QStringLiteral("Segreto1"), 1);
    // Another case and a longer text are other PINs; blanks around the PIN never count.
    typePin(QStringLiteral("segreto1"));
    typePin(QStringLiteral("Segreto12"));
    typePin(QStringLiteral("  Segreto1 "));
    EXPECT_TRUE(Utility::VerificaPIN());
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Codice P.I.N. errato!")));

    typePin(QStringLiteral("sbagliato"));
    typePin(std::nullopt);
    EXPECT_FALSE(Utility::VerificaPIN());
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(PinCheck, TheWindowTakesAtMostTenCharacters)
{
    CodicePIN_f dialog;
    dialog.txt_Pin->setText(QStringLiteral("12345678901234"));
    dialog.Ok->click();
    EXPECT_EQ(dialog.CodicePIN(), QStringLiteral("1234567890"));
    EXPECT_TRUE(dialog.Confermato);
}

TEST_F(PinCheck, OnlyThePrincipalSetsTheFirstPin)
{
    const QString missing =
        QStringLiteral("Per poter continuare è necessario inserire il codice P.I.N. dal lavoro anagrafica studio!");
    for (const QString &stored : {QString(), QStringLiteral("   ")}) {
        execute(QStringLiteral("DELETE FROM Studio"));
        firmRecord(stored, 0);
        setOperator(QStringLiteral("Rossi"));
        ErrorReporter::instance().Clear();
        EXPECT_FALSE(Utility::VerificaPIN());
        EXPECT_EQ(errors(), QStringList{missing});
        EXPECT_TRUE(pinQuestions.isEmpty());

        // The principal by name, whatever its case and blanks.
        setOperator(QStringLiteral(" professionista "));
        ErrorReporter::instance().Clear();
        typePin(QStringLiteral("uno"));
        typePin(QStringLiteral("due"));
        typePin(QStringLiteral(" Nuovo9 "));
        typePin(QStringLiteral("Nuovo9"));
        EXPECT_TRUE(Utility::VerificaPIN());
        EXPECT_EQ(pinQuestions, (QStringList{QStringLiteral("Inserimento Codice"), QStringLiteral("Conferma Codice"),
                                             QStringLiteral("Inserimento Codice"), QStringLiteral("Conferma Codice")}));
        EXPECT_EQ(messages().mid(messages().size() - 2),
                  (QStringList{QStringLiteral("I codici digitati non corrispondono. Ripetere l'operazione."),
                               QStringLiteral("Codice PIN assegnato correttamente")}));
        const QString saved = scalar(QStringLiteral("SELECT CodicePIN FROM Studio"));
        EXPECT_NE(saved, QStringLiteral("Nuovo9"));
        EXPECT_TRUE(PasswordHash::verify(saved, QStringLiteral("Nuovo9")));

        // A PIN just set is asked for at the next check.
        pinQuestions.clear();
        typePin(QStringLiteral("Nuovo9"));
        EXPECT_TRUE(Utility::VerificaPIN());
        EXPECT_EQ(pinQuestions.size(), 1);
        pinQuestions.clear();
        Utility::PinVerificato = false;
    }
}

TEST_F(PinCheck, AFirmWithoutRecordGetsOneHoldingThePin)
{
    ASSERT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Studio")), QStringLiteral("0"));
    typePin(QStringLiteral("Primo"));
    typePin(QStringLiteral("Primo"));
    EXPECT_TRUE(Utility::VerificaPIN());
    const QString id = scalar(QStringLiteral("SELECT IDStudio FROM Studio"));
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(folder.settings().item(QStringLiteral("IDStudio")).value().toString(), id);
    EXPECT_TRUE(PasswordHash::verify(scalar(QStringLiteral("SELECT CodicePIN FROM Studio")), QStringLiteral("Primo")));
}

TEST_F(PinCheck, CancellingTheFirstPinCollectsBothReasons)
{
    typePin(QStringLiteral("Primo"));
    typePin(std::nullopt);
    EXPECT_FALSE(Utility::VerificaPIN());
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("La procedura è stata annullata dall'utente!"),
                                     QStringLiteral("Per poter continuare è necessario inserire il codice P.I.N. dal "
                                                    "lavoro anagrafica studio!")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Studio")), QStringLiteral("0"));
}

} // namespace
