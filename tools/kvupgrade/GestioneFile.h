#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace KVUpgrade {

// The upgrade's work by the list files of the upgrade folder: files copied with their
// version rule, shortcuts, programs run.
namespace GestioneFile {

// "01.11.00.0005"; "" for a file without version information or a missing file.
QString GetFileVersion(const QString &path);
// The values of a list file: a comma ends a value, blanks around it are dropped, double
// quotes around it too. Nothing for a missing file.
std::optional<QStringList> LeggiValori(const QString &path);

// "QXKV.ASC": False when a copy failed or the list stopped on an error.
bool AggiornaFile();
// One file; False when nothing was copied.
bool CopiaFile(const QString &source, const QString &destination, bool registra);
// "QXLink.ASC"
bool CreaLinkMenu();
// "QXEXE.ASC"
bool EseguiProgrammi();
// Starts the program with its arguments and waits for its end; False when it did not
// start or did not end with 0, with its code and the reason in the two given.
bool ShellAndWait(const QString &program, const QStringList &arguments, const QString &folder = QString(), int *code = nullptr,
                  QString *why = nullptr);
// The same, keeping the windows alive while it waits; a start that fails throws.
bool RunAndWait(const QString &program, const QStringList &arguments, const QString &folder = QString());
// A component setup (code 50), under an administrator's account where rights are missing.
// False when it did not run; a missing file throws.
bool LanciaSetup(const QString &file);

} // namespace GestioneFile

} // namespace KVUpgrade
