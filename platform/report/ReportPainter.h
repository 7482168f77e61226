#pragma once

#include "platform/report/ReportPage.h"

#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
class QPrinter;

// Draws laid-out report pages on a PDF file, a printer or an image.
namespace ReportPainter {

// The painter's units are twips from the paper's top left corner.
void paint(QPainter &painter, const ReportPage &page, int pageCount);
// Through a temporary file: an existing file stays as it was when writing fails (error 75).
void writePdf(const std::vector<ReportPage> &pages, const QPageLayout &layout, const QString &title,
              const QString &path);
// The printer's page range, all pages when it has none. A printer that cannot start is error 75.
void print(const std::vector<ReportPage> &pages, QPrinter *printer);
QImage image(const ReportPage &page, const QSizeF &pageTwips, int pageCount, double dpi);

} // namespace ReportPainter
