#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace UpdateVarKV {

// One INI file of the update program, read and written through the profile functions,
// caching nothing. A line break inside a value is kept in the file as "<cr>".
class INIWrapper
{
public:
    // A section's values in file order, found by key name without regard to case.
    class Values
    {
    public:
        void add(const QString &key, const QString &value);
        int Count() const { return static_cast<int>(m_items.size()); }
        // "" for a key that is not there.
        QString Item(const QString &key) const;
        // 1-based.
        QString Item(int position) const;

    private:
        QList<std::pair<QString, QString>> m_items;
    };

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    // Sets FileName from a path taken on the current folder and gives the full path back.
    void WriteFile(QString &path);

    // "" for a missing key, section or file. No file name: error 53; a value longer than
    // 63998 characters: error 5.
    QString ReadValue(const QString &section, const QString &key) const;
    Values ReadValues(const QString &section) const;
    // The key names in file order; an empty section name gives the section names.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    bool ExistSection(const QString &section) const;
    // The two names must differ (error 5).
    void RenameKey(const QString &section, const QString &oldKey, const QString &newKey);
    // A missing key or file name changes nothing.
    void DeleteValue(const QString &section, const QString &key);
    // Creates the file, section and key as needed. No file name: error 53.
    void WriteValue(const QString &section, const QString &key, const QString &value);
    // The first item's key holds the rest of that item and every further item, a line each.
    // A first item without "=": error 5.
    void WriteSection(const QString &section, const std::optional<QStringList> &items);
    // Every write reaches the file at once: there is nothing to flush.
    void CloseFile() {}

private:
    void requireFile() const;

    QString m_fileName;
};

} // namespace UpdateVarKV
