// qxwordproc "document": opens the document in the office suite's writer and ends when
// the operator closes it; the document is saved over by the writer itself. The writer
// ends with this program, however this program is ended.
#include "platform/os/Process.h"
#include "platform/os/ProcessFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        QTextStream(stderr) << "uso: qxwordproc documento" << Qt::endl;
        return 2;
    }
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        QTextStream(stderr) << "qxwordproc: programma soffice non trovato" << Qt::endl;
        return 1;
    }
    // A profile of its own keeps the writer from handing the document to an office already
    // running, which would end this process at once.
    // The folder is named after this run, for the next start to remove it when the run is
    // killed, and the office keeps its own temporary files in it too.
    const std::unique_ptr<QTemporaryDir> work = ProcessFiles::officeWork(ProcessFiles::WriterWork);
    if (!work) {
        QTextStream(stderr) << "qxwordproc: cartella temporanea non disponibile" << Qt::endl;
        return 1;
    }
    const QString profile = QUrl::fromLocalFile(work->filePath(QStringLiteral("profilo"))).toString();
    Process::deferTermination();
    Process process;
    if (!process.start(office, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--writer"),
                                QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                QFileInfo(arguments.first()).absoluteFilePath()}))
        return 1;
    if (process.waitForEnd(50, 0, [](int) { return !Process::terminationAsked(); }) != Process::Ending::Ended)
        return 1;
    return process.exitCode();
}
