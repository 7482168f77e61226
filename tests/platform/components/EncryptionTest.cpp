/*
 * Checks that enciphered text is opened only by the password that made it, and that stored
 * password hashes accept nothing but the typed password. A damaged line or a wrong password has to
 * throw, whereas a wrong or malformed hash just gives false.
 */
#include "platform/components/Encryption.h"
#include "platform/components/PasswordHash.h"
#include "platform/errors/KvError.h"

#include <gtest/gtest.h>

namespace {

// Prepare() comes first because it drops the password set before; the component itself is
// returned, so calls can be chained.
Encryption &prepared(Encryption &component, const QString &password)
{
    component.Prepare();
    component.SetKeyBits(448);
    component.SetPassword(password);
    return component;
}

TEST(Cipher, TheRecordReadsBackWithTheSamePasswordOnly)
{
    Encryption component;
    const QString record = QStringLiteral("{GUID}|01.00.00||città|perché|pin");
    const QString line = prepared(component, QStringLiteral("Chiave")).Encipher(record);
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_FALSE(line.contains(QStringLiteral("01.00.00")));
    EXPECT_NE(prepared(component, QStringLiteral("Chiave")).Encipher(record), line) << "every text gets a fresh nonce";

    Encryption reader;
    EXPECT_EQ(prepared(reader, QStringLiteral("Chiave")).Decipher(line + QStringLiteral("\r\n")), record);
    EXPECT_THROW(prepared(reader, QStringLiteral("chiave")).Decipher(line), KvError);
    QString changed = line;
    // Swapping between A and B makes sure the character really changes, whatever it was.
    changed[10] = changed[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_THROW(prepared(reader, QStringLiteral("Chiave")).Decipher(changed), KvError);
    EXPECT_THROW(prepared(reader, QStringLiteral("Chiave")).Decipher(QStringLiteral("corto")), KvError);

    reader.Prepare();
    EXPECT_THROW(reader.Decipher(line), KvError) << "preparing forgets the password";
}

TEST(PasswordHashes, AStoredHashOnlyChecksTheTypedPassword)
{
    // A single space is a real password here: it must differ from none and from two, so nothing
    // may be trimmed.
    const QString blank = PasswordHash::hash(QStringLiteral(" "));
    EXPECT_TRUE(blank.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(PasswordHash::hash(QStringLiteral(" ")), blank) << "salted";
    EXPECT_TRUE(PasswordHash::verify(blank, QStringLiteral(" ")));
    EXPECT_FALSE(PasswordHash::verify(blank, QString()));
    EXPECT_FALSE(PasswordHash::verify(blank, QStringLiteral("  ")));

    const QString typed = PasswordHash::hash(QStringLiteral("Pàssword"));
    EXPECT_TRUE(PasswordHash::verify(typed, QStringLiteral("Pàssword")));
    EXPECT_FALSE(PasswordHash::verify(typed, QStringLiteral("pàssword")));

    // Each text is checked against itself, so a verify that fell back to plain comparison would
    // return true.
    for (const QString &stored : {QString(), QStringLiteral(" "), QStringLiteral("Pàssword"), QStringLiteral("$argon2id$rotto")})
        EXPECT_FALSE(PasswordHash::verify(stored, stored)) << "a clear or broken text is no hash";
}

} // namespace
