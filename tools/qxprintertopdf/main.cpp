// qxprintertopdf /type:rtf|web /list: /file:"document" /output:"file.pdf" /directory:"folder\" ...
// Writes the PDF named by /output: from the document named by /file: before it ends; the
// other switches are accepted and not used. Exit code 0 when the PDF was written.
// rtf: the office suite converts the document. web: the XML document is turned into a page
// by the stylesheet its xml-stylesheet instruction names, beside it, and the page is printed.
// The office suite ends with this program, however this program is ended.
#include "platform/components/PdfMerge.h"
#include "platform/errors/KvError.h"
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

#include <libxml/HTMLtree.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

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

// Blocks a part holds at most (below).
constexpr int kBlocks = 1000;

QList<QByteArray> parts(xmlDocPtr page);

bool isXsl(xmlNodePtr node)
{
    return node->ns && xmlStrEqual(node->ns->href, XSLT_NAMESPACE);
}

bool isAnchor(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE && !isXsl(node) && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar *>("a")) == 0;
}

// A section of the report holds a block for each of its items: the page's blocks are the
// elements of its body, and those of an anchor of the body. Every node of those, in order,
// with the anchor that holds it; the literal body of a stylesheet gives the blocks of the
// page it makes alike.
struct Block
{
    xmlNodePtr node;
    xmlNodePtr anchor;   // the body's anchor that holds it, or null
};

std::vector<Block> bodyBlocks(xmlNodePtr body)
{
    std::vector<Block> blocks;
    for (xmlNodePtr node = body ? body->children : nullptr; node; node = node->next) {
        if (isAnchor(node)) {
            for (xmlNodePtr inner = node->children; inner; inner = inner->next)
                blocks.push_back({inner, node});
        } else {
            blocks.push_back({node, nullptr});
        }
    }
    return blocks;
}

bool isBody(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE && !isXsl(node) && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar *>("body")) == 0;
}

// The first body element in document order that is no instruction: a stylesheet's literal
// body.
xmlNodePtr literalBody(xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (isBody(node))
            return node;
        if (xmlNodePtr inner = node->type == XML_ELEMENT_NODE ? literalBody(node->children) : nullptr)
            return inner;
    }
    return nullptr;
}

// Whether a node of the stylesheet is one of the blocks of its literal body; an anchor's
// name is no block of its own.
bool isSheetBlock(xmlNodePtr node, xmlNodePtr body)
{
    xmlNodePtr parent = node->parent;
    if (!body || !parent || node->type != XML_ELEMENT_NODE || (isXsl(node) && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>("attribute"))))
        return false;
    return parent == body ? !isAnchor(node) : parent->parent == body && isAnchor(parent);
}

// The mark that stands for a block set aside.
const xmlChar *const kMark = reinterpret_cast<const xmlChar *>("kv-blocco");

bool isMark(xmlNodePtr node)
{
    return node->type == XML_COMMENT_NODE && xmlStrEqual(node->content, kMark);
}

// The stylesheet read a block at a time: its tree holds a mark in the place of each block of
// its literal body, and the blocks' text goes to a file, one after another, as each block
// ends. Neither the whole sheet's tree nor its text is held: a report of 20,000 operations
// has a sheet of 170 MB, a tree of a gigabyte.
struct SheetSplit
{
    QFile *texts = nullptr;
    std::vector<qint64> ends;   // where each block's text ends in the file
    xmlNodePtr body = nullptr;
    xmlNodePtr block = nullptr; // the block being read
    bool written = true;
};

void splitStart(void *context, const xmlChar *name, const xmlChar *prefix, const xmlChar *uri, int namespaces,
                const xmlChar **declarations, int attributes, int defaulted, const xmlChar **values)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    auto &split = *static_cast<SheetSplit *>(parser->_private);
    xmlSAX2StartElementNs(context, name, prefix, uri, namespaces, declarations, attributes, defaulted, values);
    xmlNodePtr node = parser->node;
    if (split.block || !node || node->type != XML_ELEMENT_NODE)
        return;
    if (!split.body && isBody(node))
        split.body = node;
    else if (isSheetBlock(node, split.body))
        split.block = node;
}

void splitEnd(void *context, const xmlChar *name, const xmlChar *prefix, const xmlChar *uri)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    auto &split = *static_cast<SheetSplit *>(parser->_private);
    xmlNodePtr node = parser->node;
    xmlSAX2EndElementNs(context, name, prefix, uri);
    if (!node || node != split.block)
        return;
    split.block = nullptr;
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, node, 0, 0);
    const qint64 size = xmlBufferLength(buffer);
    split.written = split.written && split.texts->write(reinterpret_cast<const char *>(xmlBufferContent(buffer)), size) == size;
    xmlBufferFree(buffer);
    split.ends.push_back(split.texts->pos());
    xmlReplaceNode(node, xmlNewComment(kMark));
    xmlFreeNode(node);
}

// A document built by the parser's own tree builder, with the given handlers of an element's
// start and end in front of it (none: the builder's own); null when it cannot be read.
xmlDocPtr readDocument(const QString &path, int options, startElementNsSAX2Func start, endElementNsSAX2Func end, void *data)
{
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
        return nullptr;
    if (start)
        parser->sax->startElementNs = start;
    if (end)
        parser->sax->endElementNs = end;
    parser->_private = data;
    xmlDocPtr document = xmlCtxtReadFile(parser, QFile::encodeName(path).constData(), nullptr, options);
    xmlFreeParserCtxt(parser);
    return document;
}

// An element of the report without the namespace declarations that repeat one in force: an
// instance declares its facts' namespace again on every fact (880,000 of them in a report of
// 20,000 operations), and those declarations were a fifth of its tree. The element's names
// and every path of the stylesheet resolve alike.
void reportStart(void *context, const xmlChar *name, const xmlChar *prefix, const xmlChar *uri, int namespaces,
                 const xmlChar **declarations, int attributes, int defaulted, const xmlChar **values)
{
    const auto parser = static_cast<xmlParserCtxtPtr>(context);
    std::vector<const xmlChar *> kept;
    for (int i = 0; i < namespaces; ++i) {
        const xmlNsPtr inForce = parser->node ? xmlSearchNs(parser->myDoc, parser->node, declarations[2 * i]) : nullptr;
        if (!inForce || !xmlStrEqual(inForce->href, declarations[2 * i + 1]))
            kept.insert(kept.end(), {declarations[2 * i], declarations[2 * i + 1]});
    }
    xmlSAX2StartElementNs(context, name, prefix, uri, static_cast<int>(kept.size() / 2), kept.data(), attributes, defaulted, values);
}

// The marks of the sheet's blocks, in their order.
std::vector<xmlNodePtr> sheetMarks(xmlDocPtr sheet)
{
    std::vector<xmlNodePtr> marks;
    for (const Block &block : bodyBlocks(literalBody(xmlDocGetRootElement(sheet))))
        if (isMark(block.node))
            marks.push_back(block.node);
    return marks;
}

// The pages of an XML document through the stylesheet that it names (a file beside it): the
// HTML documents the stylesheet makes, each in parts (below), each given to write as it is
// made; their number, or -1 after a failure, told in error. The stylesheet is applied a part
// of its blocks at a time, so that libxslt never holds a large report's whole stylesheet
// compiled nor the whole page it makes (a report of 20,000 operations took gigabytes there
// before the browser had a page). The blocks wait in a file of the folder.
int pagesOf(const QString &file, const QString &folder, QString &error, const std::function<bool(const QByteArray &)> &write)
{
    // The stylesheet named before the document's first element, read without the document.
    QString href = QStringLiteral("fincatura.xsl");
    xmlTextReaderPtr reader = xmlReaderForFile(QFile::encodeName(file).constData(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!reader) {
        error = QStringLiteral("documento XML non leggibile: ") + file;
        return -1;
    }
    while (xmlTextReaderRead(reader) == 1 && xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_PROCESSING_INSTRUCTION
            || !xmlStrEqual(xmlTextReaderConstName(reader), reinterpret_cast<const xmlChar *>("xml-stylesheet")))
            continue;
        const QString content = QString::fromUtf8(reinterpret_cast<const char *>(xmlTextReaderConstValue(reader)));
        const qsizetype at = content.indexOf(QStringLiteral("href="));
        if (at >= 0 && at + 6 < content.size()) {
            const QChar quote = content.at(at + 5);
            href = content.mid(at + 6).section(quote, 0, 0);
        }
    }
    xmlFreeTextReader(reader);
    // Only a stylesheet in the document's own folder is applied.
    const QString sheetPath = QFileInfo(file).dir().filePath(QFileInfo(href).fileName());
    QTemporaryFile texts(QDir(folder).filePath(QStringLiteral("blocchi_XXXXXX")));
    if (!texts.open()) {
        error = QStringLiteral("impossibile scrivere nella cartella ") + folder;
        return -1;
    }
    SheetSplit split;
    split.texts = &texts;
    xmlDocPtr sheetDocument =
        readDocument(sheetPath, XSLT_PARSE_OPTIONS | XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_COMPACT, splitStart, splitEnd, &split);
    if (!sheetDocument || !split.written || !texts.flush()) {
        error = sheetDocument ? QStringLiteral("impossibile scrivere nella cartella ") + folder
                              : QStringLiteral("foglio di stile non leggibile: ") + sheetPath;
        if (sheetDocument)
            xmlFreeDoc(sheetDocument);
        return -1;
    }
    xmlDocPtr document = readDocument(file, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_COMPACT, reportStart, nullptr, nullptr);
    if (!document) {
        xmlFreeDoc(sheetDocument);
        error = QStringLiteral("documento XML non leggibile: ") + file;
        return -1;
    }
    int pages = 0;
    // Takes the stylesheet's document.
    const auto apply = [&](xmlDocPtr sheetCopy) {
        xsltStylesheetPtr sheet = xsltParseStylesheetDoc(sheetCopy);
        if (!sheet) {
            xmlFreeDoc(sheetCopy);
            error = QStringLiteral("foglio di stile non leggibile: ") + sheetPath;
            return false;
        }
        xmlDocPtr result = xsltApplyStylesheet(sheet, document, nullptr);
        xsltFreeStylesheet(sheet);
        if (!result || !xmlDocGetRootElement(result)) {
            if (result)
                xmlFreeDoc(result);
            error = QStringLiteral("trasformazione non riuscita: ") + file;
            return false;
        }
        for (const QByteArray &page : parts(result)) {
            if (!write(page)) {
                xmlFreeDoc(result);
                error = QStringLiteral("impossibile scrivere la pagina %1").arg(pages + 1);
                return false;
            }
            ++pages;
        }
        xmlFreeDoc(result);
        return true;
    };
    // Each part's copy of the sheet takes its own blocks back at their marks.
    const std::vector<qint64> &ends = split.ends;
    const size_t count = ends.size();
    const auto begin = [&ends](size_t block) { return block == 0 ? qint64(0) : ends[block - 1]; };
    bool done = true;
    for (size_t first = 0; done && (first == 0 || first < count); first += kBlocks) {
        const size_t last = std::min(count, first + kBlocks);
        const qint64 start = begin(first);
        xmlDocPtr part = xmlCopyDoc(sheetDocument, 1);
        const std::vector<xmlNodePtr> marks = sheetMarks(part);
        QByteArray text;
        done = part && marks.size() == count && texts.seek(start) && (text = texts.read(begin(last) - start)).size() == begin(last) - start;
        for (size_t i = first; done && i < last; ++i) {
            xmlNodePtr nodes = nullptr;
            done = xmlParseInNodeContext(marks[i]->parent, text.constData() + (begin(i) - start), static_cast<int>(ends[i] - begin(i)),
                                         XSLT_PARSE_OPTIONS | XML_PARSE_NONET | XML_PARSE_HUGE, &nodes) == XML_ERR_OK;
            while (xmlNodePtr node = nodes) {
                nodes = node->next;
                xmlUnlinkNode(node);
                xmlAddPrevSibling(marks[i], node);
            }
        }
        if (!done) {
            if (part)
                xmlFreeDoc(part);
            error = QStringLiteral("foglio di stile non leggibile: ") + sheetPath;
            break;
        }
        done = apply(part);
    }
    xmlFreeDoc(sheetDocument);
    xmlFreeDoc(document);
    return done ? pages : -1;
}

xmlNodePtr childElement(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr node = parent ? parent->children : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0)
            return node;
    return nullptr;
}

QByteArray dump(xmlDocPtr document, xmlNodePtr node)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    htmlNodeDump(buffer, document, node);
    const QByteArray text(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}

// The page in parts of at most kBlocks blocks each: the browser's printing of one page
// grows faster than the page (a report of thousands of operations took minutes and
// gigabytes), of many small pages with it. A block is an element of the body, or of an
// anchor of the body (a section of the report holds a block for each of its items); each
// part is a whole page, head and all, an anchor it cuts opened again in the next part.

QList<QByteArray> parts(xmlDocPtr page)
{
    xmlNodePtr html = xmlDocGetRootElement(page);
    xmlNodePtr body = childElement(html, "body");
    const std::vector<Block> blocks = bodyBlocks(body);
    std::vector<xmlNodePtr> children;
    for (xmlNodePtr node = body ? body->children : nullptr; node; node = node->next)
        children.push_back(node);
    const auto count = std::count_if(blocks.cbegin(), blocks.cend(), [](const Block &block) { return block.node->type == XML_ELEMENT_NODE; });
    if (!body || count <= kBlocks)
        return {dump(page, html)};

    for (xmlNodePtr node : children)
        xmlUnlinkNode(node);
    // The page without its body's content, cut where each part's content goes.
    const QByteArray shell = dump(page, html);
    const qsizetype cut = shell.lastIndexOf("</body>");
    const QByteArray before = shell.left(cut), after = shell.mid(cut);
    const auto openTag = [page](xmlNodePtr anchor) {
        xmlNodePtr empty = xmlCopyNode(anchor, 2);
        const QByteArray tag = dump(page, empty);
        xmlFreeNode(empty);
        return tag.left(tag.lastIndexOf("</a>"));
    };
    QList<QByteArray> result;
    QByteArray current;
    xmlNodePtr open = nullptr;
    int inPart = 0;
    for (const Block &block : blocks) {
        const bool element = block.node->type == XML_ELEMENT_NODE;
        if (element && inPart == kBlocks) {
            result << before + current + (open ? QByteArray("</a>") : QByteArray()) + after;
            current.clear();
            open = nullptr;
            inPart = 0;
        }
        if (block.anchor != open) {
            if (open)
                current += "</a>";
            if (block.anchor)
                current += openTag(block.anchor);
            open = block.anchor;
        }
        current += dump(page, block.node);
        inPart += element;
    }
    result << before + current + (open ? QByteArray("</a>") : QByteArray()) + after;
    for (xmlNodePtr node : children)
        xmlFreeNode(node);
    return result;
}

int printWeb(int argc, char *argv[], const QString &file, const QString &output)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    QString error;
    // The parts beside the document, each written as it is made: a page given as content is
    // limited to 2 MB, and its links and pictures are relative to the document.
    QTemporaryDir work(QFileInfo(file).absoluteDir().filePath(QStringLiteral("pagine_XXXXXX")));
    if (!work.isValid())
        return fail(QStringLiteral("cartella temporanea non disponibile accanto a ") + file);
    QStringList pdfs;
    const int pages = pagesOf(file, work.path(), error, [&](const QByteArray &page) {
        const int number = static_cast<int>(pdfs.size()) + 1;
        QFile part(work.filePath(QStringLiteral("pagina%1.htm").arg(number, 5, 10, QLatin1Char('0'))));
        pdfs << work.filePath(QStringLiteral("pagina%1.pdf").arg(number, 5, 10, QLatin1Char('0')));
        return part.open(QIODevice::WriteOnly) && part.write(page) == page.size() && part.flush();
    });
    if (pages <= 0)
        return fail(error.isEmpty() ? QStringLiteral("nessuna pagina: ") + file : error);
    if (pages == 1)
        pdfs[0] = output;
    QFile::remove(output);

    // A page of its own for each part: the browser's process that drew a part goes with it,
    // instead of one process gathering what every part left behind.
    std::unique_ptr<QWebEnginePage> view;
    int next = 0;
    int code = 0;
    const auto stop = [&](const QString &message) {
        code = fail(message);
        application.exit(code);
    };
    std::function<void()> load = [&] {
        view = std::make_unique<QWebEnginePage>();
        QWebEnginePage *page = view.get();
        QObject::connect(page, &QWebEnginePage::loadFinished, [&, page](bool ok) {
            if (!ok)
                return stop(QStringLiteral("pagina non caricata: ") + file);
            page->printToPdf(pdfs[next], QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15)));
        });
        QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, [&](const QString &, bool ok) {
            if (!ok || !QFileInfo(pdfs[next]).isFile())
                return stop(QStringLiteral("impossibile scrivere: ") + pdfs[next]);
            // The next page once this one's signal is over.
            if (++next < pdfs.size())
                QTimer::singleShot(0, &application, load);
            else
                application.exit(0);
        });
        page->load(QUrl::fromLocalFile(work.filePath(QStringLiteral("pagina%1.htm").arg(next + 1, 5, 10, QLatin1Char('0')))));
    };
    load();
    application.exec();
    view.reset();
    if (code != 0 || pdfs.size() == 1)
        return code;
    PdfMerge merge;
    for (const QString &pdf : pdfs)
        merge.AddFile(QStringLiteral("pagine"), pdf);
    try {
        merge.Merge(QStringLiteral("pagine"), output);
    } catch (const KvError &failure) {
        QFile::remove(output);
        return fail(failure.description());
    }
    return 0;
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
