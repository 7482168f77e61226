#pragma once

#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

// An installation of the suite in a folder of its own, for the database update program:
// the installation folder (its name holds a blank) with Bin/ holding a copy of the built
// UpdateVarKV, a stand-in for the main program, Kestrova.ini naming the database folder,
// "AggiornamentiA.ini" and the machine's registry with the installation folder. The update
// folder is empty until versions are added. The registry is the real one again afterwards.
class QProcess;

class UpdateInstallation
{
public:
    explicit UpdateInstallation(const QString &databaseFolder);
    ~UpdateInstallation();
    UpdateInstallation(const UpdateInstallation &) = delete;
    UpdateInstallation &operator=(const UpdateInstallation &) = delete;

    // Each ends with the separator.
    QString master() const { return m_master; }
    QString bin() const { return m_master + QStringLiteral("Bin/"); }
    QString updateRoot() const { return bin() + QStringLiteral("UpdatevarKV/501/"); }

    // A version folder with its files (a path under the version, the content) and, when
    // given, a copy of that dictionary.
    void addVersion(const QString &version, const QList<std::pair<QString, QByteArray>> &files,
                    const QString &dictionary = QString()) const;
    // Runs the copy of UpdateVarKV as its own process; False when it did not end in time.
    bool run(const QStringList &arguments, int timeoutMilliseconds = 300000) const;
    // Starts it and returns at once.
    std::unique_ptr<QProcess> start(const QStringList &arguments) const;

    // A copy of the build's dictionary whose general database also has table Promemoria
    // (Testo, indexed) and whose archive table regarchlckSesso also has column Nota.
    static void writeNewerDictionary(const QString &file);

private:
    TempFolder m_folder;
    QString m_master;
    QString m_previousSystem;
    QString m_previousUser;
};
