#pragma once

#include <QString>

// Passwords and PINs are kept as salted slow hashes (Argon2id): a stored value can
// only be checked against a typed one, never read back.
namespace PasswordHash {

// The text to store; throws KvError when the hash cannot be made.
QString hash(const QString &password);
// Whether the typed password is the one the stored hash was made from; False for a
// stored text that is not such a hash.
bool verify(const QString &stored, const QString &password);

} // namespace PasswordHash
