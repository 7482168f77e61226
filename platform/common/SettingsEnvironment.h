#pragma once

#include <QString>

class SettingsCollection;

// The folders of the installation, taken from the settings after they are loaded.
// Folders end with the separator; the dictionary path is a file.
class SettingsEnvironment
{
public:
    SettingsCollection *settings() const { return m_settings; }
    void setSettings(SettingsCollection *settings) { m_settings = settings; }
    // Reads the settings of kinds 2 to 8 into the folders.
    void ReadFolders();

    QString programFolder() const { return m_programFolder; }
    QString dictionaryPath() const { return m_dictionaryPath; }
    QString layoutFolder() const { return m_layoutFolder; }
    QString tempFolder() const { return m_tempFolder; }
    QString htmlFolder() const;
    QString iconFolder() const { return m_iconFolder; }
    QString reportFolder() const { return m_reportFolder; }
    QString masterFolder() const { return m_masterFolder; }

    void setProgramFolder(const QString &folder) { m_programFolder = withSeparator(folder); }
    void setDictionaryPath(const QString &file) { m_dictionaryPath = file; }

    // The SQL literal of a number typed in the user's locale; "" gives "0"; not a number is error 13.
    QString SqlValue(const QString &text) const;

    static QString withSeparator(const QString &folder);

private:
    SettingsCollection *m_settings = nullptr;
    QString m_programFolder, m_dictionaryPath, m_layoutFolder, m_tempFolder, m_iconFolder, m_reportFolder,
        m_masterFolder;
};
