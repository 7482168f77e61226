/*
 * Opens documents through the desktop, starts and watches helper programs, resolves paths and
 * folders, and reads versions and memo texts from databases. Most functions throw a KvError for a
 * failed step and catch it at their own end, where collect files it with the ErrorReporter and a
 * failure value is returned. LaunchPDF also shows the collected errors, and ApriGuida lets its
 * error pass to the caller. The two ShellExecute variants share one helper, LaunchPDF builds on
 * Main, and EseguiProcesso takes its time limit from the workstation options.
 */
#include "shared/system/Utility.h"
#include "platform/os/SystemErrorText.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/Interaction.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Field.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/Process.h"
#include "platform/os/Shell.h"
#include "platform/os/KnownFolders.h"
#include "platform/report/VisualizzatorePdf.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/LDBTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// Counted in characters and shared by both memo functions: a text of 600 characters travels as
// 255, 255 and 90.
constexpr int kMemoPiece = 255;
// GetDBVersion returns this text in the place of a version, so a caller that compares versions has
// to expect it.
const QString kNoVersion = QStringLiteral("impossibile determinare");

// Files the error without showing or rethrowing it, so the calling function must still return its
// own failure value. LaunchPDF is the one caller that replaces the default kind and flag.
void collect(const KvError &error, const QString &procedure, int kind = ErrorEntry::Failure, bool flag = true)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(), Utility::ErrorSource(procedure), kind,
                                     flag, 0);
}

// An empty operation counts as open, and letter case is ignored, so the "OPEN" that ApriGuida
// passes matches too.
bool isOpen(const QString &operation)
{
    return operation.isEmpty() || operation.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0;
}

// Judges by the text after the last dot, not by the contents: "Guida.PDF" is a PDF,
// "guida.pdf.txt" is not.
bool isPdf(const QString &file)
{
    return QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

// A PDF the desktop cannot show still has to be seen: the program's own window shows it.
bool showInOwnViewer(const QString &file, QString &errorText)
{
    // When the path cannot be resolved, the name goes to the viewer as it was given, which leaves
    // the viewer to fill in errorText.
    const QString found = FileSystemObject::resolve(file);
    return VisualizzatorePdf::mostra(found.isEmpty() ? file : found, errorText) != nullptr;
}

// Fails in two ways that callers can tell apart. A shell result of 32 or less puts its reason in
// errorText and collects nothing; a KvError is collected and errorText keeps what it held before.
bool shellExecute(const QString &procedure, const QString &operation, const QString &file, QString &errorText)
{
    try {
        const int result = Shell::open(operation, file);
        // Only opening a PDF falls back to the program's own window; another operation, such as
        // printing, goes on to the shell's error text.
        if (result == Shell::NoAssociation && isOpen(operation) && isPdf(file))
            return showInOwnViewer(file, errorText);
        // An empty reason is the sign of success here, so ShellErrorText must never give an empty
        // text for a failure.
        const QString reason = Utility::ShellErrorText(result);
        if (reason.isEmpty())
            return true;
        errorText = reason;
        return false;
    } catch (const KvError &error) {
        collect(error, procedure);
        return false;
    }
}

} // namespace

namespace Utility {

// The fallback keeps error sources from beginning with a bare dot when the application name is not
// set.
QString ProgramName()
{
    const QString program = QCoreApplication::applicationName();
    return program.isEmpty() ? QStringLiteral("Kestrova") : program;
}

// With no application name set, "GetDBVersion" becomes "Kestrova.Utility.GetDBVersion".
QString ErrorSource(const QString &procedure)
{
    return ProgramName() + QStringLiteral(".Utility.") + procedure;
}

// Result 33 gives an empty text, 2 gives its listed sentence, and 7, which is not listed, gives
// the general sentence with the number 7 in it. The table is built once, on the first call.
QString ShellErrorText(int result)
{
    // The shell's results as the operator reads them; those of another system say what
    // they mean here.
    static const QHash<int, QString> texts{
        {0, QStringLiteral("Memoria o risorse del sistema esaurite.")},
        {2, QStringLiteral("Il file indicato non è stato trovato.")},
        {3, QStringLiteral("Il percorso indicato non è stato trovato.")},
        {5, QStringLiteral("Il sistema ha negato l'accesso al file indicato.")},
        {6, QStringLiteral("La libreria richiede segmenti di dati separati per ogni attività.")},
        {8, QStringLiteral("Memoria insufficiente per completare l'operazione.")},
        {10, QStringLiteral("Versione del sistema operativo non corretta.")},
        {11, QStringLiteral("Il file eseguibile non è valido.")},
        {12, QStringLiteral("Il programma è stato scritto per un altro sistema operativo.")},
        {13, QStringLiteral("Il programma è stato scritto per MS-DOS 4.0.")},
        {14, QStringLiteral("Tipo di file eseguibile sconosciuto.")},
        {15, QStringLiteral("Tentativo di avviare un programma per una versione precedente del sistema.")},
        {16, QStringLiteral("Tentativo di avviare una seconda copia di un programma che non lo consente.")},
        {19, QStringLiteral("Il file eseguibile è compresso: va decompresso prima di avviarlo.")},
        {20, QStringLiteral("Una libreria necessaria al programma non è valida o è danneggiata.")},
        {21, QStringLiteral("Il programma richiede estensioni a 32 bit del sistema.")},
        {26, QStringLiteral("Il file è in uso da parte di un altro programma.")},
        {27, QStringLiteral("L'associazione del tipo di file a un programma è incompleta o non valida.")},
        {28, QStringLiteral("Il programma associato non ha risposto in tempo.")},
        {29, QStringLiteral("Il programma associato non ha eseguito la richiesta.")},
        {30, QStringLiteral("Il programma associato è occupato con altre richieste.")},
        {31, QStringLiteral("Nessun programma è associato a questo tipo di file (o il file non si può stampare).")},
        {32, QStringLiteral("La libreria indicata non è stata trovata.")}};
    if (result > 32)
        return QString();
    // Every result up to 32 is a failure, listed or not.
    return texts.value(result, QStringLiteral("Impossibile eseguire l'operazione sul file (errore %1 della shell).").arg(result));
}

// Only the operation, the file and errorText have an effect; the unnamed parameters are accepted
// and ignored. The procedure name passed on decides the source under which an exception is
// collected.
bool MyShellExecute(QWidget *, const QString &operation, const QString &file, const QString &, const QString &, int,
                    QString &errorText)
{
    return shellExecute(QStringLiteral("MyShellExecute"), operation, file, errorText);
}

// Takes the same path as MyShellExecute and differs only in the source recorded for an exception.
bool ShellExecuteCustom(QWidget *, const QString &operation, const QString &file, const QString &, const QString &, int,
                        QString &errorText)
{
    return shellExecute(QStringLiteral("ShellExecuteCustom"), operation, file, errorText);
}

// The fallback is returned when there are no settings, no INIConfigFile entry, an empty file name
// or an empty value. An option left blank in the file therefore counts as not set.
QString OpzioneWorkstation(const QString &key, const QString &fallback)
{
    // The pointer can be null, so it is tested before the collection is asked for the entry.
    const SettingsCollection *settings = CommonApplication::instance().environment().settings();
    if (!settings || !settings->contains(QStringLiteral("INIConfigFile")))
        return fallback;
    INIWrapper ini;
    ini.setFilename(settings->item(QStringLiteral("INIConfigFile")).value().toString());
    if (ini.filename().isEmpty())
        return fallback;
    const QString value = ini.ReadValue(QStringLiteral("Options"), key);
    return value.isEmpty() ? fallback : value;
}

// Accepts only a whole number above zero: " 120 " gives 120, while "0", "-10", "5 min" and a
// missing option all give 300. The result is never 0, which EseguiProcesso uses for a wait without
// limit.
int LimiteAttesaProgrammi()
{
    constexpr int kDefault = 300;
    bool number = false;
    const int seconds = OpzioneWorkstation(QStringLiteral("LimiteAttesaProgrammi")).trimmed().toInt(&number);
    return number && seconds > 0 ? seconds : kDefault;
}

// Returns true for every ending other than a cancel or a timeout and does not look at the
// program's exit code. The window style is ignored.
bool EseguiProcesso(const QString &commandLine, int, Attesa attesa)
{
    try {
        Process process;
        // A start result of 0 means that nothing was started; the system's error goes on with its
        // own number and an Italian text.
        if (process.start(commandLine) == 0)
            throw KvError(process.errorNumber(), SystemErrorText::italiano(process.errorString()));
        const QString name = QFileInfo(Process::splitCommandLine(commandLine).value(0)).fileName();
        // The wait is measured in milliseconds, so the default of 300 seconds becomes 300000.
        // Attesa::DellOperatore passes 0, for no limit.
        const int limit = attesa == Attesa::Limitata ? LimiteAttesaProgrammi() * 1000 : 0;
        Interaction &ui = Interaction::instance();
        // Remembers whether the callback ever reached the wait window, so that a helper ending
        // within the first second causes no call to close one.
        bool shown = false;
        // The window only for a wait that lasts: most helpers end well within a second.
        const Process::Ending ending = process.waitForEnd(50, limit, [&](int elapsed) {
            ui.doEvents();
            if (elapsed < 1000)
                return true;
            // showHelperWait answers true when the operator cancels, while the callback must
            // answer true to go on waiting, hence the negation.
            shown = true;
            return !ui.showHelperWait(QStringLiteral("Esecuzione del programma %1 in corso...").arg(name), elapsed, limit);
        });
        // Stands before both throws, so the wait window is also ended after a cancel or a timeout.
        if (shown)
            ui.helperWaitEnded();
        if (ending == Process::Ending::Cancelled)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Esecuzione del programma %1 annullata dall'operatore: il programma è stato chiuso.").arg(name));
        if (ending == Process::Ending::TimedOut)
            throw KvError(ErrorNumbers::UserMessage,
                          QStringLiteral("Il programma %1 non è terminato entro il tempo limite (%2 secondi) ed è stato chiuso.").arg(name).arg(limit / 1000));
        return true;
    } catch (const KvError &error) {
        collect(error, QStringLiteral("EseguiProcesso"));
        return false;
    }
}

// Fills program only when the search gives a result above 32. The document's name is added to the
// messages for a missing association, file or path, which the operator could not otherwise place.
bool Main(QString &document, QString &program)
{
    try {
        QString found;
        const int result = Shell::findExecutable(document, found);
        switch (result) {
        case Shell::NoAssociation:
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Nessuna applicazione risulta associata al file: ") + document);
        case Shell::FileNotFound:
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("File non trovato: ") + document);
        case Shell::PathNotFound:
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Percorso non trovato: ") + document);
        case 11:
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Formato errato"));
        default:
            break;
        }
        // Results up to 32 without a case of their own end here: the caller gets false and no
        // error is collected.
        if (result <= 32)
            return false;
        // GetLongPath gives an empty text when the program found cannot be resolved, and that too
        // counts as a failure.
        program = GetLongPath(found);
        return !program.isEmpty();
    } catch (const KvError &error) {
        collect(error, QStringLiteral("Main"));
        return false;
    }
}

// canonicalFilePath also follows symbolic links and removes "." and ".." parts, so the result can
// differ from the argument in more than letter case.
QString GetLongPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString found = FileSystemObject::resolve(path);
    return found.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(found).canonicalFilePath());
}

void ApriGuida(const QString &name)
{
    // The name is joined directly to the folder, so programFolder must end with a separator.
    const QString guida = CommonApplication::instance().environment().programFolder() + name;
    QString errore;
    // A false with an empty errore means that the exception was collected already, so nothing is
    // thrown for it.
    if (!MyShellExecute(nullptr, QStringLiteral("OPEN"), guida, QString(), QString(), 1, errore) && !errore.isEmpty())
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile aprire %1: %2").arg(guida, errore));
}

// Tries the associated program first and keeps the own window for PDFs that have no association or
// whose viewer returns 32 or less. All errors meet in the handler, which shows them before
// returning.
void LaunchPDF(QString &file, QString &switches)
{
    try {
        QString program;
        // Main takes its document by reference; a copy keeps file unchanged for the steps below
        // that use it again.
        QString document = file;
        QString reason;
        const bool pdf = isPdf(file);
        if (pdf && Shell::findExecutable(document, program) == Shell::NoAssociation) {
            if (!showInOwnViewer(file, reason))
                throw KvError(ErrorNumbers::UserMessage, reason);
            return;
        }
        // Main collects its own reasons, so this error carries no text and only leads to the
        // handler that shows them.
        if (!Main(document, program))
            throw KvError(ErrorNumbers::UserMessage, QString());
        // Upper case makes the comparison below independent of how the name is spelt:
        // "AcroRd32.exe" becomes "ACRORD32".
        const QString base = FileSystemObject::GetBaseName(program).toUpper();
        // The file goes to the viewer as one argument of its own, whatever its name holds.
        QStringList arguments;
        // The switches are meant for these two programs only; another viewer receives just the
        // file.
        if (base == QLatin1String("ACROBAT") || base == QLatin1String("ACRORD32"))
            arguments = Process::splitArguments(switches.trimmed());
        // Added after the switches and as an absolute path, so the viewer does not depend on the
        // current folder to find it.
        arguments << QFileInfo(FileSystemObject::resolve(file)).absoluteFilePath();
        // Runs the viewer the desktop associates with PDF files, never the document itself.
        if (Shell::run(program, arguments) <= 32 && pdf && !showInOwnViewer(file, reason))
            throw KvError(ErrorNumbers::UserMessage, reason);
    } catch (const KvError &error) {
        // An empty description means the reason was collected already.
        if (!error.description().isEmpty())
            collect(error, QStringLiteral("LaunchPDF"), ErrorEntry::LaunchFailure, false);
        ErrorReporter::instance().ShowErrors();
    }
}

void MostraFileScritti(const QString &folder, const QStringList &names)
{
    // A run over many clients would make a box taller than the screen: the first names, and how many more.
    constexpr qsizetype shown = 15;
    // Fifteen names are all listed with no closing line; twenty give fifteen names and "… e altri
    // 5 file".
    QStringList lines = names.mid(0, shown);
    if (names.size() > shown)
        lines << QStringLiteral("… e altri %1 file").arg(names.size() - shown);
    // Both texts go into a single arg call, so a "%2" inside a folder name is not taken for a
    // placeholder.
    Interaction::instance().msgBox(QStringLiteral("File scritti nella cartella %1:\n%2")
                                       .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), lines.join(QLatin1Char('\n'))),
                                   Interaction::Information);
}

// Three ids are answered here and the others are left to KnownFolders::special. The existence
// check runs on whichever path came back.
QString GetSpecialFolder(int id)
{
    QString folder;
    switch (id) {
    case 12: folder = KnownFolders::temporary(); break;
    case 36: folder = KnownFolders::windowsFolder(); break;
    case 37: folder = KnownFolders::systemFolder(); break;
    default: folder = KnownFolders::special(id); break;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    // The caller can append a file name directly; a root that already ends with the separator does
    // not get a second one.
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

// An empty list and nullopt differ: the first is a successful reading without users, the second a
// failure already collected.
std::optional<QStringList> UtentiConnessiAlDB(const QString &path)
{
    try {
        LDBTools tools;
        tools.setMDBPath(path);
        int options = 2;
        const auto users = tools.GetUsers(options);
        // GetUsers signals failure by its return value; throwing here sends its message through
        // the same handler as the exceptions.
        if (!users)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("LDBTools.GetUsers: ") + tools.LastErrorMessage());
        return users;
    } catch (const KvError &error) {
        collect(error, QStringLiteral("UtentiConnessiAlDB"));
        return std::nullopt;
    }
}

// Every failure, from a bad table name to an empty version, is collected and then answered with
// kNoVersion, so the caller needs no exception handling for a KvError.
QString GetDBVersion(const QString &path, const QString &table)
{
    try {
        // The table's name goes into the statement: only a plain name is taken.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        // "Config_2" passes; "2Config", "My Table" and an empty name are refused before the
        // database is opened.
        if (!plainName.match(table).hasMatch())
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nome di tabella non valido: ") + table);
        AdoConnection connection;
        connection.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path, QString(), QString());
        // No order is asked for, so the answer is definite only for a table with a single row.
        auto rows = connection.Execute(QStringLiteral("Select * From ") + table);
        if (!rows || rows->eof())
            throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("La tabella %1 di %2 non contiene la versione.").arg(table, path));
        const KvValue version = rows->value(QStringLiteral("Versione"));
        if (!version.hasValue())
            throw KvError(ErrorNumbers::DatabaseFailure, QStringLiteral("La versione della tabella %1 di %2 è vuota.").arg(table, path));
        const QString text = version.toString();
        rows->Close();
        connection.Close();
        return text;
    } catch (const KvError &error) {
        collect(error, QStringLiteral("GetDBVersion"));
        return kNoVersion;
    }
}

// The text is extended, not replaced, so the caller passes an empty one to get the memo alone.
// After an error it keeps the pieces read so far.
void ReadTextToMemo(Field &field, QString &text)
{
    try {
        // The size is taken as two bytes a character: 600 bytes make 300 characters, read as 255
        // and then 45.
        const qint64 length = field.actualSize() / 2;
        qint64 read = 0;
        while (read < length) {
            const KvValue piece = field.GetChunk(static_cast<int>(std::min<qint64>(kMemoPiece, length - read)));
            // A piece without value or without characters ends the loop; read would not grow and
            // the loop would never finish.
            if (!piece.hasValue())
                break;
            const QString chunk = piece.toString();
            if (chunk.isEmpty())
                break;
            text += chunk;
            // Counts what really arrived, so a piece shorter than requested is followed by a
            // request for the rest.
            read += chunk.size();
        }
    } catch (const KvError &error) {
        collect(error, QStringLiteral("ReadTextToMemo"));
    }
}

// For 600 characters the pieces start at 0, 255 and 510. The order matters because each piece is
// appended to the one before, and an empty text makes no AppendChunk call at all.
void WriteTextToMemo(Field &field, const QString &text)
{
    try {
        for (qsizetype start = 0; start < text.size(); start += kMemoPiece)
            field.AppendChunk(text.mid(start, kMemoPiece));
    } catch (const KvError &error) {
        // Nothing is returned, so the caller learns of a failed write only from the error
        // reporter.
        collect(error, QStringLiteral("WriteTextToMemo"));
    }
}

} // namespace Utility
