#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Field;
class QWidget;

// Documents, programs, special folders and database helpers shared by the suite.
// Failures are collected by the error reporter (source: program.Utility.procedure);
// the caller decides whether to show them.
namespace Utility {

// The shell's operation on a file: "OPEN" hands a document or folder to the desktop's
// opener and never runs it, so parameters and directory go unused. A PDF that the desktop
// has no viewer for, or whose viewer does not start, opens in the program's own viewer
// window. False with the reason in errorText, for every result of 32 or less.
bool MyShellExecute(QWidget *owner, const QString &operation, const QString &file, const QString &parameters,
                    const QString &directory, int showCommand, QString &errorText);
bool ShellExecuteCustom(QWidget *owner, const QString &operation, const QString &file, const QString &parameters,
                        const QString &directory, int showCommand, QString &errorText);
// The reason of a shell result; "" for a success (above 32).
QString ShellErrorText(int result);
// How long a helper program may take: a conversion has a limit, a program the operator
// works in (an editor) has none.
enum class Attesa { Limitata, DellOperatore };
// Runs the command line and waits for its end, keeping the user interface alive. A wait
// that lasts shows a window with "Annulla"; a cancel, or a wait past the workstation's
// limit, ends the program with everything it started and is a failure.
bool EseguiProcesso(const QString &commandLine, int windowStyle, Attesa attesa = Attesa::Limitata);
// A value of [Options] in the workstation settings file; the fallback when it is not set.
QString OpzioneWorkstation(const QString &key, const QString &fallback = QString());
// The workstation's limit in seconds for a helper program: [Options] LimiteAttesaProgrammi
// of its settings file, 300 when not set.
int LimiteAttesaProgrammi();
// The program associated with a document.
bool Main(QString &document, QString &program);
// The path as it is really spelt, without a final separator; "" when a part is missing.
QString GetLongPath(const QString &path);
// Opens a PDF file with its associated program, or in the program's own viewer window when
// the desktop has none or it does not start; failures are shown at once.
void LaunchPDF(QString &file, QString &switches);
// Opens a guide of the program folder ("help.pdf", "miniguida.pdf"); a guide that cannot be
// opened throws a message for the operator naming the file and the reason.
void ApriGuida(const QString &name);
// Tells the operator where an export's files went: "File scritti nella cartella <folder>:"
// and the files' names, one a line (information, not an error).
void MostraFileScritti(const QString &folder, const QStringList &names);
// With a final separator; "" for a folder that does not exist here.
QString GetSpecialFolder(int id);

// Nothing on failure.
std::optional<QStringList> UtentiConnessiAlDB(const QString &path);
// The first row's Versione of the table; "impossibile determinare" on failure.
QString GetDBVersion(const QString &path, const QString &table);
// Appends the memo's whole text, read in pieces of 255 characters.
void ReadTextToMemo(Field &field, QString &text);
// Writes the text in pieces of 255 characters, the first replacing what the field held.
void WriteTextToMemo(Field &field, const QString &text);

// The running program's name, which error sources begin with.
QString ProgramName();
// "program.Utility.procedure"
QString ErrorSource(const QString &procedure);

} // namespace Utility
