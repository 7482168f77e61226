#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Encryption;

// The firm's safety record "SECURITY.DAT": the identity shared by its two databases,
// their structure versions and the default PIN, enciphered on one line.
class SecurityDAT
{
public:
    SecurityDAT();
    ~SecurityDAT();

    // The firm folder, ending with the separator.
    QString PathCurrentDB;
    QString OUT_GUID;
    QString OUT_DBStudioVersion;
    QString OUT_DBStudioChecksum;
    QString OUT_DBRegarchVersion;
    QString OUT_DBRegarchChecksum;
    QString OUT_PIN;

    // A new identity for both databases and a new record in PathCurrentDB. True once the
    // record is written; the identity tables are best effort.
    bool CreateNewDAT(const QString &PathDBStudio, const QString &PathDBRegarch);
    bool ReadDAT(const QString &SecurityDATFileName);
    bool WriteDAT(const QString &SecurityDATFileName);

    // The settings of the workstation settings file, [Options], that replace the fixed
    // texts: the record's cipher password and the default PIN.
    static const QString CipherPasswordKey;
    static const QString DefaultPinKey;

private:
    QString GetCipherPassword() const;
    QString DefaultPin() const;
    static QString CreateGUID();
    static QStringList SplitToCollection(const QString &text, const QString &separator);
    // Creates the component at its first use and prepares it.
    Encryption &prepared();
    void writeRecord(const QString &file, const QString &record);

    std::unique_ptr<Encryption> m_encryption;
};
