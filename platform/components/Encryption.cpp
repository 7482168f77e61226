#include "platform/components/Encryption.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <sodium.h>

namespace {

const QString kSource = QStringLiteral("Encryption");

void initialise()
{
    if (sodium_init() < 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La libreria di cifratura non è disponibile."), kSource);
}

} // namespace

Encryption::Encryption() = default;

Encryption::~Encryption()
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), static_cast<size_t>(m_key.size()));
}

bool Encryption::Prepare()
{
    initialise();
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), static_cast<size_t>(m_key.size()));
    m_key.clear();
    return true;
}

void Encryption::SetKeyBits(int)
{
}

void Encryption::SetPassword(const QString &password)
{
    initialise();
    const QByteArray secret = password.toUtf8();
    m_key.resize(crypto_secretbox_KEYBYTES);
    crypto_generichash(reinterpret_cast<unsigned char *>(m_key.data()), crypto_secretbox_KEYBYTES,
                       reinterpret_cast<const unsigned char *>(secret.constData()), static_cast<size_t>(secret.size()),
                       nullptr, 0);
}

void Encryption::requireKey() const
{
    if (m_key.isEmpty())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("La password di cifratura non è stata impostata."), kSource);
}

QString Encryption::Encipher(const QString &text) const
{
    requireKey();
    const QByteArray clear = text.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(clear.constData()),
                          static_cast<unsigned long long>(clear.size()), nonce,
                          reinterpret_cast<const unsigned char *>(m_key.constData()));
    return QString::fromLatin1(box.toBase64());
}

QString Encryption::Decipher(const QString &text) const
{
    requireKey();
    const QByteArray box = QByteArray::fromBase64(text.trimmed().toLatin1());
    if (box.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il testo cifrato non è valido."), kSource);
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray clear(box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(clear.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(m_key.constData()))
        != 0)
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Il testo cifrato non è valido o è stato cifrato con un'altra password."), kSource);
    return QString::fromUtf8(clear);
}
