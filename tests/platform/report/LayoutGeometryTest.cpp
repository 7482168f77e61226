#include "platform/report/ReportLayoutReader.h"
#include "platform/report/ReportScope.h"
#include "platform/errors/KvError.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QHash>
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


// The declared text sizes of the firm's tables: "table.column" and the column alone (the
// largest of that name), lower case.
QHash<QString, int> columnSizes()
{
    QHash<QString, int> sizes;
    static const QRegularExpression table(QStringLiteral("CREATE TABLE (\\w+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^\\s+(\\w+)\\s+VARCHAR\\((\\d+)\\)"), QRegularExpression::CaseInsensitiveOption);
    const QDir folder(QStringLiteral(KV_RESOURCE_DICTIONARY));
    for (const QString &name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString current;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (const auto found = table.match(line); found.hasMatch())
                current = found.captured(1).toLower();
            else if (const auto found = column.match(line); found.hasMatch()) {
                const QString name = found.captured(1).toLower();
                const int size = found.captured(2).toInt();
                sizes[current + QLatin1Char('.') + name] = size;
                sizes[name] = std::max(sizes.value(name), size);
            }
        }
    }
    return sizes;
}

// The size of the text a name of a layout stands for: an alias of its record source, a
// column of a table the source reads, or a column of the same name (or ending in one, as
// the print forms name the columns they give: "legaleDenominazione"); 0 when it is none or
// not text.
class ColumnSizes
{
public:
    ColumnSizes(const QHash<QString, int> &sizes, const QString &source) : m_sizes(sizes)
    {
        static const QRegularExpression tables(QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (auto it = tables.globalMatch(source); it.hasNext();) {
            const auto found = it.next();
            m_tables[found.captured(1).toLower()] = found.captured(1).toLower();
            if (!found.captured(2).isEmpty())
                m_tables[found.captured(2).toLower()] = found.captured(1).toLower();
        }
        // Each item of the select list that names its column: "C.Denominazione AS X".
        static const QRegularExpression alias(QStringLiteral("\\bAS\\s+(\\w+)\\s*(?=,|\\bFROM\\b)"), QRegularExpression::CaseInsensitiveOption);
        for (auto it = alias.globalMatch(source); it.hasNext();) {
            const auto found = it.next();
            qsizetype start = found.capturedStart() - 1;
            for (int depth = 0; start >= 0; --start) {
                const QChar c = source.at(start);
                depth += c == u')' ? 1 : c == u'(' ? -1 : 0;
                if (depth == 0 && c == u',')
                    break;
            }
            const QString item = source.mid(start + 1, found.capturedStart() - start - 1).trimmed();
            if (item.contains(QStringLiteral("CAST("), Qt::CaseInsensitive) || item.contains(QStringLiteral("count("), Qt::CaseInsensitive)
                || item.contains(QStringLiteral("sum("), Qt::CaseInsensitive))
                continue;
            static const QRegularExpression name(QStringLiteral("(?:(\\w+)\\.)?([A-Za-z_]\\w*)"));
            int size = 0;
            for (auto names = name.globalMatch(item); names.hasNext();)
                size = std::max(size, columnSize(names.next()));
            m_aliases[found.captured(1).toLower()] = size;
        }
    }
    int operator()(const QString &text) const
    {
        const QString lower = text.toLower();
        if (m_aliases.contains(lower))
            return m_aliases.value(lower);
        const qsizetype dot = lower.indexOf(u'.');
        if (dot > 0)
            return m_sizes.value(m_tables.value(lower.left(dot)) + lower.mid(dot), m_sizes.value(lower.mid(dot + 1)));
        if (m_sizes.contains(lower))
            return m_sizes.value(lower);
        int size = 0, matched = 0;
        for (auto it = m_sizes.begin(); it != m_sizes.end(); ++it)
            if (!it.key().contains(u'.') && it.key().size() > 3 && it.key().size() > matched && lower.endsWith(it.key())) {
                size = it.value();
                matched = int(it.key().size());
            }
        return size;
    }

private:
    int columnSize(const QRegularExpressionMatch &found) const
    {
        const QString table = m_tables.value(found.captured(1).toLower());
        const QString column = found.captured(2).toLower();
        if (!table.isEmpty() && m_sizes.contains(table + QLatin1Char('.') + column))
            return m_sizes.value(table + QLatin1Char('.') + column);
        return found.captured(1).isEmpty() ? m_sizes.value(column) : 0;
    }

    const QHash<QString, int> &m_sizes;
    QHash<QString, QString> m_tables;
    QHash<QString, int> m_aliases;
};

// The value fields of a report that cannot show the longest text their columns hold: every
// text column filled to its size with a wide capital, the field must hold it in its lines,
// or grow.
QStringList tooNarrow(ReportDesign &design, const QHash<QString, int> &sizes)
{
    QStringList found;
    const ColumnSizes sizeOf(sizes, design.recordSource);
    for (const auto &section : design.sections) {
        for (int i = 0; i < section->fieldCount(); ++i) {
            ReportField &field = section->field(i);
            if (field.kind() != ReportField::Value || field.canGrow() || !field.visible() || !field.picture().isEmpty()
                || field.height() == 0 || field.text().contains(QStringLiteral("Format("), Qt::CaseInsensitive))
                continue;
            QStringList names;
            ReportScope scope;
            scope.rendering = true;
            scope.columnOf = [&names](const QString &name) {
                if (!names.contains(name, Qt::CaseInsensitive))
                    names << name;
                return int(names.indexOf(name));
            };
            ReportExpression expression = ReportExpression::parse(field.text());
            expression.bind(scope.columnOf);
            bool text = false;
            for (const QString &name : names) {
                const int size = sizeOf(name);
                scope.row << KvValue(QString(size, u'M'));
                text = text || size > 0;
            }
            if (!text)
                continue;
            QString shown;
            try {
                shown = ReportExpression::textOf(expression.evaluate(scope));
            } catch (const KvError &) {
                continue;
            }
            const double needed = ReportField::linesHeight(ReportField::wrap(shown, field.font(), field.width()), field.font());
            if (needed > field.height() + kSlack)
                found << QStringLiteral("%1/%2/%3 («%4», %5) needs %6 twips down, has %7 and does not grow")
                             .arg(design.name, section->name(), field.name(), field.text(), names.join(QLatin1Char(',')))
                             .arg(needed, 0, 'f', 0)
                             .arg(field.height());
        }
    }
    return found;
}

TEST(LayoutGeometry, EveryFieldHoldsTheLongestTextOfItsColumnsOrGrows)
{
    const QHash<QString, int> sizes = columnSizes();
    ASSERT_EQ(sizes.value(QStringLiteral("regarchsoggetti.denominazione")), 70);
    const QDir folder(QStringLiteral(KV_RESOURCE_LAYOUTS));
    QStringList wrong;
    for (const QString &name : folder.entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files)) {
        for (const QString &report : reportNames(folder.filePath(name))) {
            ReportDesign design = ReportLayoutReader::read(folder.filePath(name), report, nullptr);
            wrong << tooNarrow(design, sizes);
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The check itself: a 70-character archive name in a field of one line is found, the same
// field that grows is not, and an alias of the record source is followed to its column.
TEST(LayoutGeometry, FindsANameFieldTooNarrowForTheArchive)
{
    const QHash<QString, int> sizes = columnSizes();
    ReportDesign design;
    design.name = QStringLiteral("prova");
    design.recordSource = QStringLiteral("SELECT C.Denominazione AS Nome, P.idProgressivo AS Numero FROM regarchPrestazioni P "
                                         "LEFT JOIN regarchSoggetti C ON C.idCodice = P.idCliente");
    auto detail = std::make_unique<ReportSection>(QStringLiteral("Corpo"), ReportSection::Detail, -1, design.name);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(160);
    for (const char *name : {"Nome", "Cresce"}) {
        auto field = std::make_unique<ReportField>(QString::fromLatin1(name), ReportField::Value, nullptr);
        field->setFont(font);
        field->setWidth(3600);
        field->setHeight(260);
        field->setCanGrow(QLatin1String(name) == QLatin1String("Cresce"));
        field->setText(QStringLiteral("\"Cliente: \" & Nome"));
        detail->addField(std::move(field));
    }
    design.sections.push_back(std::move(detail));
    const QStringList found = tooNarrow(design, sizes);
    ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("prova/Corpo/Nome "))) << found[0].toStdString();
}

} // namespace
