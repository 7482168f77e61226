#include "shared/system/INIWrapper.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/ProfileFile.h"

#include <QDir>

void INIWrapper::requireFile() const
{
    if (m_filename.isEmpty())
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("File non trovato: nessun file INI indicato."),
                      QStringLiteral("INIWrapper"));
}

QString INIWrapper::ReadValue(const QString &section, const QString &key) const
{
    requireFile();
    return ProfileFile::readValue(m_filename, section, key);
}

QStringList INIWrapper::ReadSection(const QString &section) const
{
    requireFile();
    return section.isEmpty() ? ProfileFile::sectionNames(m_filename) : ProfileFile::keyNames(m_filename, section);
}

QStringList INIWrapper::ReadSections() const
{
    return ReadSection(QString());
}

bool INIWrapper::ExistSection(const QString &section) const
{
    return ReadSections().contains(section.trimmed(), Qt::CaseInsensitive);
}

bool INIWrapper::DeleteSection(const QString &section)
{
    if (m_filename.isEmpty() || !ProfileFile::sectionNames(m_filename).contains(section.trimmed(), Qt::CaseSensitive))
        return false;
    if (ProfileFile::keyNames(m_filename, section).isEmpty())
        return false;
    return ProfileFile::deleteSection(m_filename, section, Qt::CaseSensitive);
}

void INIWrapper::WriteFile(QString &path)
{
    path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))));
    m_filename = path;
}

void INIWrapper::WriteValue(const QString &section, const QString &key, const QString &value)
{
    requireFile();
    // The outcome is not looked at: a refused write leaves the file as it was.
    ProfileFile::writeValue(m_filename, section, key, value);
}

void INIWrapper::WriteSection(const QString &section, const std::optional<QStringList> &lines)
{
    if (!lines || lines->isEmpty()) {
        WriteValue(section, QString(), QString());
        return;
    }
    const QString &first = lines->first();
    const int equal = first.indexOf(QLatin1Char('='));
    if (equal < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Argomento non valido: ") + first,
                      QStringLiteral("INIWrapper.WriteSection"));
    QString value = first.mid(equal + 1);
    for (int i = 1; i < lines->size(); ++i)
        value += QStringLiteral("\r\n") + lines->at(i);
    WriteValue(section, first.left(equal), value);
}
