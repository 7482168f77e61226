#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One INI file read and written through the profile functions.
class INIWrapper
{
public:
    QString filename() const { return m_filename; }
    void setFilename(const QString &path) { m_filename = path; }

    // "" when the key, the section or the file is missing. No file name: error 53.
    QString ReadValue(const QString &section, const QString &key) const;
    // The key names in file order; with an empty section name the section names.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    // Without regard to case.
    bool ExistSection(const QString &section) const;
    // Removes a section that has keys and whose header is spelt exactly so; the file is
    // left as it was when the answer is False.
    bool DeleteSection(const QString &section);
    // Sets the file name from a path relative to the current folder and gives the full
    // path back.
    void WriteFile(QString &path);
    // Creates the file, the section and the key as needed. No file name: error 53.
    void WriteValue(const QString &section, const QString &key, const QString &value);
    // Each line "key=value" becomes a key of the section; no lines writes an empty key.
    // A first line without "=" is error 5.
    void WriteSection(const QString &section, const std::optional<QStringList> &lines);
    // Every write reaches the file at once: there is nothing to flush.
    void CloseFile() {}

private:
    void requireFile() const;

    QString m_filename;
};
