#pragma once

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <vector>

// One thing drawn on a page. Coordinates are twips.
struct ReportItem
{
    enum Kind { Text, Line, Box, Image };

    Kind kind = Text;
    QRectF rect;
    QLineF line;
    QString text;
    QFont font;
    int flags = 0;
    QImage image;
    // Drawn only inside it when it is not null.
    QRectF clip;

    QRectF bounds() const { return kind == Line ? QRectF(line.p1(), line.p2()).normalized() : rect; }
    void translate(double dx, double dy)
    {
        rect.translate(dx, dy);
        line.translate(dx, dy);
        if (!clip.isNull())
            clip.translate(dx, dy);
    }
};

// What an occurrence of a section, or a whole sub-report, puts on paper.
struct ReportBand
{
    double height = 0;
    std::vector<ReportItem> items;
};

struct ReportPage
{
    std::vector<ReportItem> items;
};
