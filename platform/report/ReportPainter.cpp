#include "platform/report/ReportPainter.h"
#include "platform/os/SystemErrorText.h"
#include "platform/report/ReportExpression.h"
#include "platform/errors/KvError.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

const QString kSource = QStringLiteral("Kestrova.ReportPainter");
constexpr int kPathFileAccessError = 75;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPenWidth = 10;   // half a point

void paintPages(QPainter &painter, const std::vector<ReportPage> &pages, int first, int last,
                const std::function<void()> &newPage)
{
    for (int index = first; index <= last; ++index) {
        if (index > first)
            newPage();
        ReportPainter::paint(painter, pages[index], int(pages.size()));
    }
}

} // namespace

namespace ReportPainter {

void paint(QPainter &painter, const ReportPage &page, int pageCount)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPen pen(Qt::black);
    pen.setWidthF(kPenWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QString pages = QString::number(pageCount);
    for (const ReportItem &item : page.items) {
        if (item.clip.isNull())
            painter.setClipping(false);
        else
            painter.setClipRect(item.clip);
        switch (item.kind) {
        case ReportItem::Text:
            painter.setFont(item.font);
            painter.drawText(item.rect, item.flags, QString(item.text).replace(ReportExpression::PagesMarker, pages));
            break;
        case ReportItem::Line:
            painter.drawLine(item.line);
            break;
        case ReportItem::Box:
            painter.drawRect(item.rect);
            break;
        case ReportItem::Image: {
            QSizeF size = item.image.size();
            size.scale(item.rect.size(), Qt::KeepAspectRatio);
            const QRectF target(item.rect.topLeft(), size);
            painter.drawImage(target, item.image);
            break;
        }
        }
    }
    painter.restore();
}

void writePdf(const std::vector<ReportPage> &pages, const QPageLayout &layout, const QString &title,
              const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw KvError(kPathFileAccessError,
                      QStringLiteral("Impossibile scrivere il file PDF «%1»: %2").arg(path, SystemErrorText::italiano(file.errorString())), kSource);
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setResolution(int(kTwipsPerInch));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kestrova"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw KvError(kPathFileAccessError, QStringLiteral("Impossibile scrivere il file PDF «%1».").arg(path), kSource);
        paintPages(painter, pages, 0, int(pages.size()) - 1, [&writer] { writer.newPage(); });
        painter.end();
    }
    if (!file.commit())
        throw KvError(kPathFileAccessError,
                      QStringLiteral("Impossibile scrivere il file PDF «%1»: %2").arg(path, SystemErrorText::italiano(file.errorString())), kSource);
}

void print(const std::vector<ReportPage> &pages, QPrinter *printer)
{
    printer->setFullPage(true);
    int first = 0, last = int(pages.size()) - 1;
    if (printer->fromPage() > 0) {
        first = std::max(printer->fromPage() - 1, 0);
        last = std::min(printer->toPage() > 0 ? printer->toPage() - 1 : last, last);
    }
    QPainter painter;
    if (!painter.begin(printer))
        throw KvError(kPathFileAccessError, QStringLiteral("La stampante «%1» non è disponibile.").arg(printer->printerName()),
                      kSource);
    const double scale = printer->resolution() / kTwipsPerInch;
    painter.scale(scale, scale);
    paintPages(painter, pages, first, last, [printer] { printer->newPage(); });
    painter.end();
}

QImage image(const ReportPage &page, const QSizeF &pageTwips, int pageCount, double dpi)
{
    const double scale = dpi / kTwipsPerInch;
    QImage picture(QSize(int(std::ceil(pageTwips.width() * scale)), int(std::ceil(pageTwips.height() * scale))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    paint(painter, page, pageCount);
    return picture;
}

} // namespace ReportPainter
