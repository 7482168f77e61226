#include "main/users/SecurityDAT.h"
#include "platform/os/SystemErrorText.h"
#include "main/common/ModuleErrors.h"
#include "platform/common/CommonApplication.h"
#include "platform/components/Encryption.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Command.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/Windows1252.h"
#include "shared/system/Utility.h"
#include "platform/os/SavedFile.h"

#include <QFile>
#include <QUuid>

namespace {

const QString kFileName = QStringLiteral("SECURITY.DAT");
const QString kDefaultCipherPassword = QStringLiteral("KvSicurezzaStudioDati");
const QString kDefaultPin = QStringLiteral("accessokvs");

void report(const KvError &error, const QString &procedure)
{
    ModuleErrors::collect(error, QStringLiteral("SecurityDAT"), procedure);
}

// Best effort, as the record alone is the result.
void addIdentity(const QString &database, const QString &table, const QString &guid)
{
    try {
        AdoConnection connection;
        connection.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + database);
        try {
            connection.Execute(QStringLiteral("Create Table %1 (dbGUID text(100))").arg(table));
        } catch (const KvError &) {
            // The dictionary already gives every firm the table.
        }
        Command insert;
        insert.setActiveConnection(connection);
        insert.setCommandText(QStringLiteral("Insert Into %1 (dbGUID) Values (?)").arg(table));
        insert.parameters().Append(Command::CreateParameter(QStringLiteral("dbGUID"), 200, guid));
        insert.Execute();
        connection.Close();
    } catch (const KvError &) {
    }
}

} // namespace

const QString SecurityDAT::CipherPasswordKey = QStringLiteral("ChiaveSicurezza");
const QString SecurityDAT::DefaultPinKey = QStringLiteral("PINPredefinito");

SecurityDAT::SecurityDAT() = default;
SecurityDAT::~SecurityDAT() = default;

QString SecurityDAT::GetCipherPassword() const
{
    return Utility::OpzioneWorkstation(CipherPasswordKey, kDefaultCipherPassword);
}

QString SecurityDAT::DefaultPin() const
{
    return Utility::OpzioneWorkstation(DefaultPinKey, kDefaultPin);
}

QString SecurityDAT::CreateGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QStringList SecurityDAT::SplitToCollection(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

Encryption &SecurityDAT::prepared()
{
    if (!m_encryption)
        m_encryption = std::make_unique<Encryption>();
    m_encryption->Prepare();
    m_encryption->SetKeyBits(448);
    m_encryption->SetPassword(GetCipherPassword());
    return *m_encryption;
}

void SecurityDAT::writeRecord(const QString &file, const QString &record)
{
    const QString line = prepared().Encipher(record) + QStringLiteral("\r\n");
    QString reason;
    if (!SavedFile::write(file, Windows1252::encode(line), &reason))
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile scrivere il file '%1': %2").arg(file, reason));
}

bool SecurityDAT::CreateNewDAT(const QString &PathDBStudio, const QString &PathDBRegarch)
{
    try {
        const QString mainVersion = Utility::GetDBVersion(PathDBStudio, QStringLiteral("Versione"));
        const QString regarchVersion = Utility::GetDBVersion(PathDBRegarch, QStringLiteral("regarchVersione"));
        const QString guid = CreateGUID();
        const QStringList fields{guid, mainVersion, QString(), regarchVersion, QString(), DefaultPin()};
        writeRecord(PathCurrentDB + kFileName, fields.join(QLatin1Char('|')));
        addIdentity(PathDBStudio, QStringLiteral("TableGUID"), guid);
        addIdentity(PathDBRegarch, QStringLiteral("regarchTableGUID"), guid);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("CreateNewDAT"));
        return false;
    }
}

bool SecurityDAT::ReadDAT(const QString &SecurityDATFileName)
{
    try {
        QFile in(SecurityDATFileName);
        if (!in.exists())
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("File '") + SecurityDATFileName + QStringLiteral("' non trovato!"));
        Encryption &encryption = prepared();
        if (!in.open(QIODevice::ReadOnly))
            throw KvError(ErrorNumbers::FileNotFound,
                          QStringLiteral("Impossibile leggere il file '%1': %2").arg(SecurityDATFileName, SystemErrorText::italiano(in.errorString())));
        const QString content = Windows1252::decode(in.readAll());
        in.close();
        const QStringList pieces = SplitToCollection(content.trimmed().isEmpty() ? QString() : encryption.Decipher(content),
                                                     QStringLiteral("|"));
        if (pieces.size() < 6)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il file '") + SecurityDATFileName + QStringLiteral("' non contiene i dati richiesti!"));
        OUT_GUID = pieces.at(0);
        OUT_DBStudioVersion = pieces.at(1);
        OUT_DBStudioChecksum = pieces.at(2);
        OUT_DBRegarchVersion = pieces.at(3);
        OUT_DBRegarchChecksum = pieces.at(4);
        OUT_PIN = pieces.at(5);
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("ReadDAT"));
        return false;
    }
}

bool SecurityDAT::WriteDAT(const QString &SecurityDATFileName)
{
    try {
        const QStringList fields{OUT_GUID, OUT_DBStudioVersion, OUT_DBStudioChecksum, OUT_DBRegarchVersion,
                                 OUT_DBRegarchChecksum, OUT_PIN};
        writeRecord(SecurityDATFileName, fields.join(QLatin1Char('|')));
        return true;
    } catch (const KvError &error) {
        report(error, QStringLiteral("WriteDAT"));
        return false;
    }
}
