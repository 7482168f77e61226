#include "tools/updatevarkv/INIWrapper.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "platform/os/ProfileFile.h"

#include <QDir>

namespace UpdateVarKV {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kStoredBreak = QStringLiteral("<cr>");
constexpr int kLongestValue = 63998;
const QString kSource = QStringLiteral("INIWrapper");

} // namespace

void INIWrapper::Values::add(const QString &key, const QString &value)
{
    for (const auto &[name, stored] : m_items)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            throw KvError(ErrorNumbers::KeyAlreadyPresent, QStringLiteral("Chiave già associata ad un elemento dell'insieme: ") + key,
                          kSource);
    m_items.append({key, value});
}

QString INIWrapper::Values::Item(const QString &key) const
{
    for (const auto &[name, value] : m_items)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

QString INIWrapper::Values::Item(int position) const
{
    return position >= 1 && position <= Count() ? m_items.at(position - 1).second : QString();
}

void INIWrapper::requireFile() const
{
    if (m_fileName.isEmpty())
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("File non trovato"), kSource);
}

void INIWrapper::WriteFile(QString &path)
{
    path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(path));
    m_fileName = path;
}

QString INIWrapper::ReadValue(const QString &section, const QString &key) const
{
    requireFile();
    QString value = ProfileFile::readValue(m_fileName, section, key);
    if (value.size() > kLongestValue)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Argomento o chiamata di routine non validi"), kSource);
    return value.replace(kStoredBreak, kLineBreak);
}

INIWrapper::Values INIWrapper::ReadValues(const QString &section) const
{
    Values values;
    for (const QString &key : ReadSection(section))
        values.add(key, ReadValue(section, key));
    return values;
}

QStringList INIWrapper::ReadSection(const QString &section) const
{
    requireFile();
    return section.isEmpty() ? ProfileFile::sectionNames(m_fileName) : ProfileFile::keyNames(m_fileName, section);
}

QStringList INIWrapper::ReadSections() const
{
    return ReadSection(QString());
}

bool INIWrapper::ExistSection(const QString &section) const
{
    for (const QString &name : ReadSections())
        if (name.toUpper() == section.toUpper())
            return true;
    return false;
}

void INIWrapper::RenameKey(const QString &section, const QString &oldKey, const QString &newKey)
{
    if (oldKey.compare(newKey, Qt::CaseInsensitive) == 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Il nuovo nome della chiave è uguale al vecchio: ") + newKey, kSource);
    requireFile();
    // One whole write: a kill leaves the key under one name or the other, never both or none.
    ProfileFile::renameKey(m_fileName, section, oldKey, newKey);
}

void INIWrapper::DeleteValue(const QString &section, const QString &key)
{
    if (!m_fileName.isEmpty())
        ProfileFile::deleteKey(m_fileName, section, key);
}

void INIWrapper::WriteValue(const QString &section, const QString &key, const QString &value)
{
    const QString stored = QString(value).replace(kLineBreak, kStoredBreak);
    requireFile();
    ProfileFile::writeValue(m_fileName, section, key, stored);
}

void INIWrapper::WriteSection(const QString &section, const std::optional<QStringList> &items)
{
    if (!items || items->isEmpty()) {
        WriteValue(section, QString(), QString());
        return;
    }
    const QString &first = items->first();
    const int equals = static_cast<int>(first.indexOf(QLatin1Char('=')));
    if (equals < 0)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Argomento o chiamata di routine non validi"), kSource);
    QString value = first.mid(equals + 1);
    for (int i = 1; i < items->size(); ++i)
        value += kLineBreak + items->at(i);
    WriteValue(section, first.left(equals), value);
}

} // namespace UpdateVarKV
