#include "platform/components/PasswordHash.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <sodium.h>

namespace PasswordHash {

QString hash(const QString &password)
{
    const QByteArray secret = password.toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str(stored, secret.constData(), static_cast<unsigned long long>(secret.size()),
                             crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
               != 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile calcolare l'impronta della password."),
                      QStringLiteral("PasswordHash"));
    return QString::fromLatin1(stored);
}

bool verify(const QString &stored, const QString &password)
{
    const QByteArray text = stored.toLatin1();
    if (sodium_init() < 0 || text.isEmpty() || text.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray secret = password.toUtf8();
    return crypto_pwhash_str_verify(text.constData(), secret.constData(), static_cast<unsigned long long>(secret.size())) == 0;
}

} // namespace PasswordHash
