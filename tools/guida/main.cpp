// guida <guide.md> <guide.pdf>: an operator's guide written in Markdown, as an A4 PDF with
// its page numbers. Pictures are named relative to the Markdown file and shrink to the page.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QTextTable>
#include <QUrl>
#include <cmath>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "guida: " << message << Qt::endl;
    return 1;
}

// Every picture at most as wide as the text; the pictures are read beside the guide.
bool fitPictures(QTextDocument &document, const QString &folder, qreal width, qreal scale, QString &missing)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QImage picture(folder + QLatin1Char('/') + format.name());
            if (picture.isNull()) {
                missing = format.name();
                return false;
            }
            document.addResource(QTextDocument::ImageResource, QUrl(format.name()), picture);
            // Picture sizes count at the screen's 96 dots an inch, whatever the printer's.
            const qreal shown = std::min<qreal>(width / scale, picture.width());
            format.setWidth(shown);
            format.setHeight(shown * picture.height() / picture.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return true;
}

// Tables with room around their texts, as wide as the page.
void spaceTables(QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(4);
            format.setCellSpacing(0);
            format.setBorderCollapse(true);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(format);
        }
}

// A heading that would close a page starts the next one, with the text it heads.
void keepHeadingsWithText(QTextDocument &document, qreal pageHeight)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const qreal room = QFontMetricsF(document.defaultFont(), layout->paintDevice()).height() * 4;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        const qreal top = layout->blockBoundingRect(block).top();
        const qreal below = pageHeight - std::fmod(top, pageHeight);
        if (top > 0 && below < room) {
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
            // The layout after a new page break is only partly redone: all of it again.
            document.markContentsDirty(0, document.characterCount());
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return fail(QStringLiteral("uso: guida <guida.md> <guida.pdf>"));
    const QString source = arguments[1];
    const QString target = arguments[2];

    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("impossibile leggere %1: %2").arg(source, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());

    QPdfWriter writer(target);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                     QPageLayout::Millimeter));
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Kestrova"));

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    document.documentLayout()->setPaintDevice(&writer);
    document.setMarkdown(text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1) {
            writer.setTitle(block.text());
            break;
        }

    const QRectF paper = writer.pageLayout().paintRectPixels(writer.resolution());
    // The page number's line below the text, a line and a half of the default font.
    const qreal footer = QFontMetricsF(document.defaultFont(), &writer).height() * 2;
    const QSizeF body(paper.width(), paper.height() - footer);
    QString missing;
    if (!fitPictures(document, QFileInfo(source).absolutePath(), body.width(), writer.logicalDpiX() / 96.0, missing))
        return fail(QStringLiteral("immagine non leggibile: %1").arg(missing));
    spaceTables(document);
    document.setPageSize(body);
    keepHeadingsWithText(document, body.height());
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&writer))
        return fail(QStringLiteral("impossibile scrivere %1").arg(target));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -page * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
        painter.setFont(document.defaultFont());
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Pagina %1 di %2").arg(page + 1).arg(pages));
    }
    if (!painter.end())
        return fail(QStringLiteral("impossibile scrivere %1").arg(target));
    return 0;
}
