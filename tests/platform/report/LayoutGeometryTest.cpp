#include "platform/report/ReportLayoutReader.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Half a point: what rounding may take from a measured text.
constexpr double kSlack = 10;

QStringList reportNames(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QXmlStreamReader xml(&input);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"report") {
            names << xml.attributes().value(QLatin1String("name")).toString();
            xml.skipCurrentElement();
        }
    }
    return names;
}

bool hasPrintedField(ReportSection &section)
{
    for (int i = 0; i < section.fieldCount(); ++i) {
        const ReportField &field = section.field(i);
        if (field.visible() && field.kind() != ReportField::Line && !field.text().trimmed().isEmpty())
            return true;
    }
    return false;
}

// What is wrong with one report's geometry, one line per fault.
QStringList faults(const ReportDesign &design)
{
    QStringList found;
    const double printable = design.pageTwips().width() - design.margins.left() - design.margins.right();
    bool pageHeaderPrinted = false, reportHeaderPrinted = false;
    for (const auto &section : design.sections) {
        if (section->kind() == ReportSection::PageHeader && hasPrintedField(*section))
            pageHeaderPrinted = true;
        if (section->kind() == ReportSection::ReportHeader && hasPrintedField(*section))
            reportHeaderPrinted = true;
        for (int i = 0; i < section->fieldCount(); ++i) {
            const ReportField &field = section->field(i);
            const QString where = QStringLiteral("%1/%2/%3").arg(design.name, section->name(), field.name());
            if (field.left() + field.width() > printable)
                found << QStringLiteral("%1 ends at %2, past the page's %3").arg(where).arg(field.left() + field.width()).arg(printable);
            if (field.kind() != ReportField::Label || field.text().trimmed().isEmpty())
                continue;
            // A label must show whole inside its own box: every line across, or every word
            // when it grows, and its lines down unless it grows.
            const QFontMetricsF metrics(field.font());
            double widest = 0;
            const QStringList parts = field.canGrow() ? field.text().split(QRegularExpression(QStringLiteral("\\s+")))
                                                      : field.text().split(QLatin1Char('\n'));
            for (const QString &part : parts)
                widest = std::max(widest, metrics.horizontalAdvance(part.trimmed()));
            if (widest > field.width() + kSlack)
                found << QStringLiteral("%1 «%2» needs %3 twips, has %4").arg(where, field.text()).arg(widest).arg(field.width());
            if (!field.canGrow() && field.neededHeight() > field.height() + kSlack)
                found << QStringLiteral("%1 «%2» needs %3 twips down, has %4").arg(where, field.text()).arg(field.neededHeight()).arg(field.height());
        }
    }
    // The page header prints above the report header on the first page: a title there
    // would come after the column headings.
    if (pageHeaderPrinted && reportHeaderPrinted)
        found << QStringLiteral("%1: the page header's headings print above the report header's title").arg(design.name);
    return found;
}

TEST(LayoutGeometry, EveryLayoutKeepsItsTextInsideThePageAndItsColumns)
{
    const QDir folder(QStringLiteral(KV_RESOURCE_LAYOUTS));
    const QStringList files = folder.entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files);
    ASSERT_GE(files.size(), 15);
    for (const QString &name : files) {
        const QString file = folder.filePath(name);
        const QStringList reports = reportNames(file);
        EXPECT_FALSE(reports.isEmpty()) << name.toStdString();
        for (const QString &report : reports) {
            const ReportDesign design = ReportLayoutReader::read(file, report, nullptr);
            const QStringList wrong = faults(design);
            EXPECT_TRUE(wrong.isEmpty()) << name.toStdString() << ":\n" << wrong.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The check itself finds each fault on a small layout.
TEST(LayoutGeometry, FindsHeadingsAboveTheTitleAndTextCutAtThePageEdge)
{
    ReportDesign design;
    design.name = QStringLiteral("prova");
    design.orientation = QPageLayout::Landscape;
    auto header = std::make_unique<ReportSection>(QStringLiteral("Titolo"), ReportSection::ReportHeader, -1, design.name);
    auto title = std::make_unique<ReportField>(QStringLiteral("t"), ReportField::Label, nullptr);
    title->setWidth(6000);
    title->setHeight(400);
    title->setText(QStringLiteral("REGISTRO"));
    header->addField(std::move(title));
    auto page = std::make_unique<ReportSection>(QStringLiteral("Pagina"), ReportSection::PageHeader, -1, design.name);
    auto heading = std::make_unique<ReportField>(QStringLiteral("h"), ReportField::Label, nullptr);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(160);
    font.setBold(true);
    heading->setFont(font);
    heading->setLeft(14700);
    heading->setWidth(600);
    heading->setHeight(260);
    heading->setText(QStringLiteral("Stato"));
    page->addField(std::move(heading));
    design.sections.push_back(std::move(header));
    design.sections.push_back(std::move(page));

    const QString found = faults(design).join(QLatin1Char('\n'));
    EXPECT_TRUE(found.contains(QStringLiteral("past the page"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("above the report header"))) << found.toStdString();

    design.sections.front()->setVisible(true);
    design.sections.back()->field(0).setLeft(14000);
    design.sections.back()->field(0).setWidth(300);
    EXPECT_TRUE(faults(design).join(QLatin1Char('\n')).contains(QStringLiteral("«Stato» needs")));
}

} // namespace
