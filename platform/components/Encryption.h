#pragma once

#include <QByteArray>
#include <QString>

// The encryption component of the firm's safety record: an authenticated secret box
// whose key comes from the password. The enciphered text is one line of base64.
class Encryption
{
public:
    Encryption();
    ~Encryption();
    Encryption(const Encryption &) = delete;
    Encryption &operator=(const Encryption &) = delete;

    // Makes the component ready for a new use: forgets the password.
    bool Prepare();
    // The key length of the original component: accepted and ignored.
    void SetKeyBits(int bits);
    void SetPassword(const QString &password);

    // Each throws KvError when no password was given, and Decipher when the text was
    // not enciphered with this password or was changed. Decipher ignores blanks and line
    // breaks around the text.
    QString Encipher(const QString &text) const;
    QString Decipher(const QString &text) const;

private:
    void requireKey() const;

    QByteArray m_key;
};
