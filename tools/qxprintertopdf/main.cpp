// qxprintertopdf /type:rtf|web /list: /file:"document" /output:"file.pdf" /directory:"folder\" ...
// Writes the PDF named by /output: from the document named by /file: before it ends; the
// other switches are accepted and not used. Exit code 0 when the PDF was written.
// rtf: the office suite converts the document. web: the XML document is turned into a page
// by the stylesheet its xml-stylesheet instruction names, beside it, and the page is printed.
// The office suite ends with this program, however this program is ended.
#include "platform/os/Process.h"
#include "platform/os/ProcessFiles.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTimer>
#include <QWebEnginePage>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <QUrl>

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <unistd.h>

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

// The page of an XML document through the stylesheet that it names (a file beside it).
bool transform(const QString &file, QByteArray &page, QString &error)
{
    xmlDocPtr document = xmlReadFile(QFile::encodeName(file).constData(), nullptr, XML_PARSE_NONET);
    if (!document) {
        error = QStringLiteral("documento XML non leggibile: ") + file;
        return false;
    }
    QString href = QStringLiteral("fincatura.xsl");
    for (xmlNodePtr node = document->children; node; node = node->next) {
        if (node->type == XML_PI_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>("xml-stylesheet")) && node->content) {
            const QString content = QString::fromUtf8(reinterpret_cast<const char *>(node->content));
            const qsizetype at = content.indexOf(QStringLiteral("href="));
            if (at >= 0 && at + 6 < content.size()) {
                const QChar quote = content.at(at + 5);
                href = content.mid(at + 6).section(quote, 0, 0);
            }
        }
    }
    // Only a stylesheet in the document's own folder is applied.
    const QString sheetPath = QFileInfo(file).dir().filePath(QFileInfo(href).fileName());
    xsltStylesheetPtr sheet = xsltParseStylesheetFile(reinterpret_cast<const xmlChar *>(QFile::encodeName(sheetPath).constData()));
    if (!sheet) {
        xmlFreeDoc(document);
        error = QStringLiteral("foglio di stile non leggibile: ") + sheetPath;
        return false;
    }
    xmlDocPtr result = xsltApplyStylesheet(sheet, document, nullptr);
    xmlChar *text = nullptr;
    int size = 0;
    if (result)
        xsltSaveResultToString(&text, &size, result, sheet);
    if (text)
        page = QByteArray(reinterpret_cast<const char *>(text), size);
    xmlFree(text);
    if (result)
        xmlFreeDoc(result);
    xsltFreeStylesheet(sheet);
    xmlFreeDoc(document);
    if (page.isEmpty())
        error = QStringLiteral("trasformazione non riuscita: ") + file;
    return !page.isEmpty();
}

int printWeb(int argc, char *argv[], const QString &file, const QString &output)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    QByteArray html;
    QString error;
    if (!transform(file, html, error))
        return fail(error);
    QFile::remove(output);
    QWebEnginePage page;
    int code = 1;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) {
        if (!ok) {
            fail(QStringLiteral("pagina non caricata: ") + file);
            application.exit(1);
            return;
        }
        page.printToPdf(output, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15)));
    });
    QObject::connect(&page, &QWebEnginePage::pdfPrintingFinished, [&](const QString &, bool ok) {
        code = ok && QFileInfo(output).isFile() ? 0 : fail(QStringLiteral("impossibile scrivere: ") + output);
        application.exit(code);
    });
    // From a file beside the document: a page given as content is limited to 2 MB, and the
    // page of a large report is far more.
    QTemporaryFile pageFile(QFileInfo(file).absoluteDir().filePath(QStringLiteral("pagina_XXXXXX.htm")));
    if (!pageFile.open() || pageFile.write(html) != html.size() || !pageFile.flush())
        return fail(QStringLiteral("impossibile scrivere la pagina: ") + pageFile.fileName());
    pageFile.close();
    page.load(QUrl::fromLocalFile(pageFile.fileName()));
    application.exec();
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString file = switchValue(arguments, QStringLiteral("file"));
    const QString output = switchValue(arguments, QStringLiteral("output"));
    if (file.isEmpty())
        return 0;
    if (output.isEmpty())
        return fail(QStringLiteral("manca /output:"));
    if (!QFileInfo(file).isFile())
        return fail(QStringLiteral("file non trovato: ") + file);
    if (switchValue(arguments, QStringLiteral("type")).compare(QLatin1String("web"), Qt::CaseInsensitive) == 0)
        return printWeb(argc, argv, file, output);
    QCoreApplication application(argc, argv);

    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return fail(QStringLiteral("programma soffice non trovato"));
    // A profile of its own: never handed to a running office, and runs side by side. The
    // folder is named after this run, for the next start to remove it when the run is killed,
    // and the office keeps its own temporary files in it too.
    const std::unique_ptr<QTemporaryDir> work = ProcessFiles::officeWork(ProcessFiles::ConverterWork);
    if (!work)
        return fail(QStringLiteral("cartella temporanea non disponibile"));
    const QString profile = QUrl::fromLocalFile(work->filePath(QStringLiteral("profilo"))).toString();
    const QString outdir = work->filePath(QStringLiteral("pdf"));
    QDir().mkpath(outdir);

    Process::deferTermination();
    Process process;
    process.discardOutput();
    if (!process.start(office, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                QStringLiteral("--outdir"), outdir, QFileInfo(file).absoluteFilePath()}))
        return fail(QStringLiteral("avvio di soffice non riuscito"));
    if (process.waitForEnd(50, 0, [](int) { return !Process::terminationAsked(); }) != Process::Ending::Ended)
        return fail(QStringLiteral("conversione interrotta: ") + file);

    const QString made = QDir(outdir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    if (!QFileInfo(made).isFile())
        return fail(QStringLiteral("conversione non riuscita: ") + file);
    QFile::remove(output);
    if (!QFile::copy(made, output))
        return fail(QStringLiteral("impossibile scrivere: ") + output);
    return 0;
}
