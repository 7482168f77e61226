#pragma once

#include "platform/report/ReportExpression.h"
#include "platform/report/ReportSection.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

// A grouping of the records. The records keep the record source's order; a group begins
// where the expression's value changes. Only a group that names its sort reorders them.
struct ReportGroup
{
    enum Sort { Unsorted, Ascending, Descending };
    ReportExpression by;
    Sort sort = Unsorted;
};

// A report as its layout file describes it. Lengths are twips.
struct ReportDesign
{
    QString file;
    QString name;
    QString recordSource;
    std::vector<ReportGroup> groups;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(850, 850, 850, 850);
    std::vector<std::unique_ptr<ReportSection>> sections;

    QSizeF pageTwips() const
    {
        const QSizeF points = pageSize.size(QPageSize::Point) * 20;
        return orientation == QPageLayout::Landscape ? points.transposed() : points;
    }
    // The paper without margins: the report draws its own.
    QPageLayout pageLayout() const { return QPageLayout(pageSize, orientation, QMarginsF()); }
};
