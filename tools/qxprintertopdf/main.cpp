// qxprintertopdf /type:rtf /list: /file:"document" /output:"file.pdf" /directory:"folder\" ...
// Writes the PDF named by /output: from the document named by /file: before it ends; the
// other switches are accepted and not used. Exit code 0 when the PDF was written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

namespace {

QString switchValue(const QStringList &arguments, const QString &name)
{
    const QString prefix = QLatin1Char('/') + name + QLatin1Char(':');
    for (const QString &argument : arguments)
        if (argument.startsWith(prefix, Qt::CaseInsensitive)) {
            QString value = argument.mid(prefix.size()).trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    return QString();
}

int fail(const QString &message)
{
    QTextStream(stderr) << "qxprintertopdf: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const QString file = switchValue(arguments, QStringLiteral("file"));
    const QString output = switchValue(arguments, QStringLiteral("output"));
    if (file.isEmpty())
        return 0;
    if (output.isEmpty())
        return fail(QStringLiteral("manca /output:"));
    if (!QFileInfo(file).isFile())
        return fail(QStringLiteral("file non trovato: ") + file);

    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return fail(QStringLiteral("programma soffice non trovato"));
    // A profile of its own: never handed to a running office, and runs side by side.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("cartella temporanea non disponibile"));
    const QString profile = QUrl::fromLocalFile(work.filePath(QStringLiteral("profilo"))).toString();
    const QString outdir = work.filePath(QStringLiteral("pdf"));
    QDir().mkpath(outdir);

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(office, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                           QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), outdir, QFileInfo(file).absoluteFilePath()});
    if (!process.waitForStarted(-1))
        return fail(QStringLiteral("avvio di soffice non riuscito"));
    process.waitForFinished(-1);

    const QString made = QDir(outdir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    if (!QFileInfo(made).isFile())
        return fail(QStringLiteral("conversione non riuscita: ") + file);
    QFile::remove(output);
    if (!QFile::copy(made, output))
        return fail(QStringLiteral("impossibile scrivere: ") + output);
    return 0;
}
