#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportControl.h"
#include "platform/data/AdoConnection.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const QString kSource = QStringLiteral("Kestrova.ReportRenderer");
constexpr int kFetchRows = 256;

// Empty and Null first, numbers by value, dates by date, texts without regard to case.
int compareKeys(const KvValue &left, const KvValue &right)
{
    if (!left.hasValue() || !right.hasValue())
        return int(right.hasValue()) - int(left.hasValue());
    if (left.isNumber() && right.isNumber()) {
        const double a = left.toDouble(), b = right.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const auto isDate = [](const KvValue &value) {
        const int type = value.variant().metaType().id();
        return type == QMetaType::QDate || type == QMetaType::QDateTime;
    };
    if (isDate(left) && isDate(right)) {
        const QDateTime a = left.variant().toDateTime(), b = right.variant().toDateTime();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    return QString::compare(ReportExpression::textOf(left), ReportExpression::textOf(right), Qt::CaseInsensitive);
}

QRectF rowsFrom(double top, double bottom)
{
    return QRectF(-1e7, top, 2e7, bottom - top);
}

// A text too long for a field that does not grow: a smaller font where one down to
// kSmallest of the field's holds it whole, else the lines that fit at that size with
// the cut marked, never dropped without a sign.
constexpr double kSmallest = 0.6;

void fitText(ReportItem &item, const QString &text, const QRectF &rect)
{
    const int size = item.font.pixelSize();
    QFont font = item.font;
    QStringList lines;
    for (int step = 1; step <= 8; ++step) {
        font.setPixelSize(std::max(1, int(std::lround(size * (1 - (1 - kSmallest) * step / 8)))));
        lines = ReportField::wrap(text, font, rect.width());
        if (ReportField::linesHeight(lines, font) <= rect.height()) {
            item.font = font;
            item.text = lines.join(u'\n');
            return;
        }
    }
    qsizetype fit = 1;
    while (fit < lines.size() && ReportField::linesHeight(fit + 1, font) <= rect.height())
        ++fit;
    QStringList shown = lines.mid(0, fit);
    const QFontMetricsF metrics(font);
    QString last = shown.isEmpty() ? QString() : shown.takeLast();
    const QString mark = QStringLiteral("…");
    while (!last.isEmpty() && metrics.horizontalAdvance(last + mark) > rect.width())
        last.chop(1);
    while (last.endsWith(u' '))
        last.chop(1);
    shown << last + mark;
    item.font = font;
    item.text = shown.join(u'\n');
}

double lineStep(const QFont &font)
{
    return ReportField::linesHeight(2, font) - ReportField::linesHeight(1, font);
}

// The whole lines of a text that starts at the top of its band above a cut placed between two of them.
qsizetype linesAbove(const ReportItem &text, double cut)
{
    return qsizetype(std::floor((cut - text.rect.top()) / lineStep(text.font) + 1e-6));
}

void clipTo(ReportItem &item, const QRectF &limit)
{
    item.clip = item.clip.isNull() ? limit : item.clip & limit;
}

} // namespace

ReportRenderer::ReportRenderer(ReportControl &report)
    : m_report(report), m_design(report.m_design), m_scope(report.m_scope)
{
    const int groups = int(m_design.groups.size());
    m_groupHeaders.resize(groups);
    m_groupFooters.resize(groups);
    for (int i = 0; i < int(m_design.sections.size()); ++i) {
        const ReportSection &section = *m_design.sections[i];
        switch (section.kind()) {
        case ReportSection::ReportHeader: m_reportHeaders.push_back(i); break;
        case ReportSection::ReportFooter: m_reportFooters.push_back(i); break;
        case ReportSection::PageHeader: m_pageHeaders.push_back(i); break;
        case ReportSection::PageFooter:
            m_pageFooters.push_back(i);
            if (section.visible())
                m_footerRoom += section.height();
            break;
        case ReportSection::GroupHeader: m_groupHeaders[section.group()].push_back(i); break;
        case ReportSection::GroupFooter: m_groupFooters[section.group()].push_back(i); break;
        case ReportSection::Detail: m_details.push_back(i); break;
        }
    }
}

ReportRenderer::~ReportRenderer()
{
    m_scope.columnOf = nullptr;
}

void ReportRenderer::open(const QString &condition)
{
    const QString sql = m_report.recordsQuery(condition);
    if (!sql.isEmpty()) {
        m_rows = m_report.connection().Execute(sql);
        if (!m_rows)
            throw KvError(ErrorNumbers::InvalidCall,
                          QStringLiteral("L'origine dei dati del report «%1» non restituisce righe: %2").arg(m_design.name, sql),
                          kSource);
        m_columns = m_rows->columnCount();
    }
    std::shared_ptr<Recordset> rows = m_rows;
    m_scope.columnOf = [rows](const QString &name) {
        return rows && rows->fields().contains(name) ? rows->fields().item(name).index() : -1;
    };
    m_scope.row = QVector<KvValue>(m_columns);

    m_totals.clear();
    for (const auto &section : m_design.sections) {
        for (int i = 0; i < section->fieldCount(); ++i) {
            ReportField &field = section->field(i);
            if (field.kind() != ReportField::Value && field.kind() != ReportField::Subreport)
                continue;
            const QString missing = field.expression().bind(m_scope.columnOf);
            if (!missing.isEmpty())
                throw KvError(ErrorNumbers::InvalidCall,
                              QStringLiteral("Il campo «%1» della sezione «%2» del report «%3» usa «%4», che non è una "
                                             "colonna dell'origine dei dati.")
                                  .arg(field.name(), section->name(), m_design.name, missing),
                              kSource);
            if (field.kind() == ReportField::Value && field.expression().hasTotals()) {
                const bool grouped = section->kind() == ReportSection::GroupHeader
                                     || section->kind() == ReportSection::GroupFooter;
                m_totals.push_back({grouped ? section->group() : -1, &field});
            }
        }
    }
    bool sorted = false;
    for (ReportGroup &group : m_design.groups) {
        const QString missing = group.by.bind(m_scope.columnOf);
        if (!missing.isEmpty())
            throw KvError(ErrorNumbers::InvalidCall,
                          QStringLiteral("Il raggruppamento «%1» del report «%2» usa «%3», che non è una colonna "
                                         "dell'origine dei dati.")
                              .arg(group.by.text(), m_design.name, missing),
                          kSource);
        sorted = sorted || group.sort != ReportGroup::Unsorted;
    }

    m_grouped = !m_design.groups.empty() && m_rows;
    if (m_grouped) {
        while (m_rows->fetchMore(kFetchRows * 16) > 0) {
        }
        const int count = m_rows->fetchedCount();
        m_keys.resize(count);
        for (int row = 0; row < count; ++row) {
            makeCurrent(row);
            for (const ReportGroup &group : m_design.groups)
                m_keys[row].push_back(group.by.evaluate(m_scope));
        }
        m_order.resize(count);
        for (int row = 0; row < count; ++row)
            m_order[row] = row;
        // The record source's order holds, except where a group names its sort; stable,
        // so that it still holds inside each sorted group.
        if (sorted)
            std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
                for (size_t g = 0; g < m_keys[a].size(); ++g) {
                    const ReportGroup::Sort sort = m_design.groups[g].sort;
                    if (sort == ReportGroup::Unsorted)
                        continue;
                    const int order = compareKeys(m_keys[a][g], m_keys[b][g]);
                    if (order != 0)
                        return sort == ReportGroup::Ascending ? order < 0 : order > 0;
                }
                return false;
            });
    }
}

bool ReportRenderer::nextRow(int &row)
{
    if (m_report.m_cancelled)
        throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Preparazione della stampa annullata."), kSource);
    if (!m_rows)
        return false;
    if (m_grouped) {
        if (m_next >= m_order.size())
            return false;
        row = m_order[m_next++];
        return true;
    }
    if (int(m_next) >= m_rows->fetchedCount() && m_rows->fetchMore(kFetchRows) == 0)
        return false;
    row = int(m_next++);
    return true;
}

void ReportRenderer::makeCurrent(int row)
{
    for (int column = 0; column < m_columns; ++column)
        m_scope.row[column] = row < 0 ? KvValue() : m_rows->valueAt(row, column);
    ++m_scope.serial;
}

int ReportRenderer::breakLevel(int previous, int row) const
{
    const int groups = int(m_design.groups.size());
    for (int g = 0; g < groups; ++g)
        if (compareKeys(m_keys[previous][g], m_keys[row][g]) != 0)
            return g;
    return groups;
}

void ReportRenderer::resetTotals(int level)
{
    for (const Total &total : m_totals)
        if (level < 0 || total.level >= level)
            total.field->expression().resetTotals();
}

void ReportRenderer::walk(const Place &place)
{
    const int groups = int(m_design.groups.size());
    int row = -1;
    bool more = nextRow(row);
    makeCurrent(more ? row : -1);
    resetTotals(-1);
    formatAll(m_reportHeaders, place);

    int previous = -1;
    while (more) {
        int level = 0;
        if (previous >= 0) {
            level = m_grouped ? breakLevel(previous, row) : groups;
            if (level < groups) {
                makeCurrent(previous);
                for (int g = groups - 1; g >= level; --g)
                    formatAll(m_groupFooters[g], place);
            }
        }
        makeCurrent(row);
        if (level < groups)
            resetTotals(level);
        for (const Total &total : m_totals)
            total.field->expression().accumulate(m_scope);
        for (int g = level; g < groups; ++g)
            formatAll(m_groupHeaders[g], place);
        formatAll(m_details, place);
        previous = row;
        more = nextRow(row);
    }
    if (previous >= 0) {
        makeCurrent(previous);
        for (int g = groups - 1; g >= 0; --g)
            formatAll(m_groupFooters[g], place);
    }
    formatAll(m_reportFooters, place);
}

void ReportRenderer::formatAll(const std::vector<int> &sections, const Place &place)
{
    for (int index : sections)
        if (std::optional<ReportBand> band = format(index))
            place(*m_design.sections[index], std::move(*band));
}

std::optional<ReportBand> ReportRenderer::format(int index)
{
    ReportSection &section = *m_design.sections[index];
    m_report.raiseSectionEvent(false, index);
    m_report.raiseSectionEvent(true, index);
    if (!section.visible())
        return std::nullopt;
    try {
        return layout(section);
    } catch (const KvError &error) {
        throw KvError(error.number(),
                      QStringLiteral("Sezione «%1» del report «%2»: %3").arg(section.name(), m_design.name, error.description()),
                      error.source());
    }
}

ReportBand ReportRenderer::layout(ReportSection &section)
{
    struct Slot
    {
        ReportField *field = nullptr;
        double top = 0, height = 0;
        double needed = 0;
        double grow = 0, push = 0;
        bool removed = false;
        bool drawn = false;
        QString text;
        QStringList lines;
        ReportBand sub;
    };
    std::vector<Slot> placed;
    placed.reserve(section.fieldCount());
    for (int i = 0; i < section.fieldCount(); ++i) {
        ReportField &field = section.field(i);
        Slot slot;
        slot.field = &field;
        slot.top = field.top();
        slot.height = std::max(field.height(), 0);
        slot.needed = slot.height;
        bool empty = false;
        if (field.visible()) {
            switch (field.kind()) {
            case ReportField::Label:
            case ReportField::Value:
                slot.text = field.shownText();
                empty = slot.text.isEmpty();
                slot.needed = empty ? 0 : field.neededHeight();
                slot.lines = field.lines();
                break;
            case ReportField::Subreport:
                if (ReportControl *sub = field.subreport())
                    slot.sub = sub->renderBand(ReportExpression::textOf(field.expression().evaluate(m_scope)), m_scope.page);
                slot.needed = slot.sub.height;
                empty = slot.sub.items.empty();
                break;
            default:
                break;
            }
        }
        slot.removed = field.canShrink() && (!field.visible() || empty);
        slot.drawn = field.visible() && !slot.removed;
        if (slot.drawn && (field.canGrow() || field.kind() == ReportField::Subreport))
            slot.grow = std::max(0.0, slot.needed - slot.height);
        placed.push_back(std::move(slot));
    }

    // The room that shrinking fields give up: rows that they cover and no other field does.
    std::set<double> edges = {0.0, double(section.height())};
    for (const Slot &slot : placed) {
        edges.insert(slot.top);
        edges.insert(slot.top + slot.height);
    }
    std::vector<std::pair<double, double>> freed;
    for (auto it = edges.begin(); std::next(it) != edges.end(); ++it) {
        const double a = *it, b = *std::next(it), middle = (a + b) / 2;
        bool removed = false, kept = false;
        for (const Slot &slot : placed) {
            if (slot.top <= middle && middle < slot.top + slot.height)
                (slot.removed ? removed : kept) = true;
        }
        if (removed && !kept)
            freed.emplace_back(a, b);
    }
    const auto freedAbove = [&freed](double y) {
        double length = 0;
        for (const auto &[a, b] : freed)
            if (b <= y)
                length += b - a;
        return length;
    };
    for (Slot &slot : placed)
        slot.top -= freedAbove(slot.top);

    // Growing fields push down the fields below them.
    std::vector<Slot *> order;
    for (Slot &slot : placed)
        if (slot.drawn)
            order.push_back(&slot);
    std::stable_sort(order.begin(), order.end(), [](const Slot *a, const Slot *b) { return a->top < b->top; });
    double extra = 0;
    double bottom = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        Slot &slot = *order[i];
        for (size_t j = 0; j < i; ++j) {
            const Slot &above = *order[j];
            if (above.top + above.height <= slot.top)
                slot.push = std::max(slot.push, above.push + above.grow);
        }
        extra = std::max(extra, slot.push + slot.grow);
        bottom = std::max(bottom, slot.top + slot.push + slot.height + slot.grow);
    }

    ReportBand band;
    band.height = std::max(section.height() - freedAbove(section.height()) + extra, bottom);
    for (Slot &slot : placed) {
        if (!slot.drawn)
            continue;
        const ReportField &field = *slot.field;
        const QRectF rect(field.left(), slot.top + slot.push, std::max(field.width(), 0), slot.height + slot.grow);
        ReportItem item;
        item.rect = rect;
        switch (field.kind()) {
        case ReportField::Label:
        case ReportField::Value:
            if (slot.text.isEmpty())
                continue;
            item.kind = ReportItem::Text;
            item.text = slot.lines.join(u'\n');
            item.font = field.font();
            item.flags = field.textFlags();
            if (slot.needed > rect.height() + 0.5) {
                fitText(item, slot.text, rect);
                item.clip = rect;
            }
            break;
        case ReportField::Line:
            item.kind = ReportItem::Line;
            item.line = QLineF(rect.left(), rect.top(), rect.left() + field.width(), rect.top() + field.height());
            break;
        case ReportField::Box:
            item.kind = ReportItem::Box;
            break;
        case ReportField::Image:
            item.kind = ReportItem::Image;
            item.image = field.image();
            break;
        case ReportField::Subreport:
            for (ReportItem &inner : slot.sub.items) {
                inner.translate(rect.left(), rect.top());
                band.items.push_back(std::move(inner));
            }
            continue;
        }
        band.items.push_back(std::move(item));
    }
    return band;
}

std::vector<ReportPage> ReportRenderer::pages()
{
    walk([this](const ReportSection &section, ReportBand &&band) { placeBody(section, std::move(band)); });
    placeHeld(nullptr);
    if (!m_pageOpen)
        openPage();
    closePage();
    return std::move(m_pages);
}

ReportBand ReportRenderer::band()
{
    ReportBand result;
    walk([&result](const ReportSection &, ReportBand &&band) {
        for (ReportItem &item : band.items) {
            item.translate(0, result.height);
            result.items.push_back(std::move(item));
        }
        result.height += band.height;
    });
    return result;
}

double ReportRenderer::bodyBottom() const
{
    return m_design.pageTwips().height() - m_design.margins.bottom() - m_footerRoom;
}

void ReportRenderer::placeBody(const ReportSection &section, ReportBand &&band)
{
    // A group header waits for what follows it, so that it never ends a page alone.
    if (section.kind() == ReportSection::GroupHeader) {
        if (!m_held.empty() && m_held.back().section->group() >= section.group())
            placeHeld(nullptr);
        m_held.push_back({&section, std::move(band)});
        return;
    }
    placeHeld(&band);
    const int groups = int(m_design.groups.size());
    place(section, std::move(band),
          section.kind() == ReportSection::Detail        ? groups
          : section.kind() == ReportSection::GroupFooter ? section.group() + 1
                                                         : 0);
}

void ReportRenderer::placeHeld(const ReportBand *next)
{
    if (m_held.empty())
        return;
    if (!m_pageOpen)
        openPage();
    double height = next ? next->height : 0;
    for (const Held &held : m_held)
        height += held.band.height;
    const int depth = m_held.front().section->group();
    if (m_pageHasBody && m_y + height > bodyBottom())
        newPage(depth);
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    for (Held &header : held)
        place(*header.section, std::move(header.band), header.section->group());
}

void ReportRenderer::place(const ReportSection &section, ReportBand &&band, int depth)
{
    if (!m_pageOpen)
        openPage();
    if ((section.newPageBefore() || m_breakPending) && m_pageHasBody)
        newPage(depth);
    m_breakPending = false;
    while (m_y + band.height > bodyBottom()) {
        if (!m_pageHasBody) {
            // Taller than a whole page: what fits stays here, the rest goes on.
            ReportBand rest = split(band, bodyBottom() - m_y);
            put(band, m_y);
            band = std::move(rest);
        }
        newPage(depth);
    }
    put(band, m_y);
    m_y += band.height;
    m_pageHasBody = true;
    m_breakPending = section.newPageAfter();
}

void ReportRenderer::newPage(int depth)
{
    closePage();
    openPage();
    // The headers of the groups that run on, marked as continued; they are not the page's
    // body, so that what follows them is split under them rather than pushed on again.
    for (int g = 0; g < depth && g < int(m_groupHeaders.size()); ++g) {
        for (int index : m_groupHeaders[g]) {
            if (!m_design.sections[index]->repeated())
                continue;
            m_scope.continued = true;
            ++m_scope.serial;
            std::optional<ReportBand> band = format(index);
            m_scope.continued = false;
            ++m_scope.serial;
            if (band && m_y + band->height <= bodyBottom()) {
                const double height = band->height;
                put(*band, m_y);
                m_y += height;
            }
        }
    }
}

void ReportRenderer::openPage()
{
    m_page = ReportPage();
    m_pageOpen = true;
    m_pageHasBody = false;
    m_scope.page = int(m_pages.size()) + 1;
    m_y = m_design.margins.top();
    for (int index : m_pageHeaders) {
        if (std::optional<ReportBand> band = format(index)) {
            put(*band, m_y);
            m_y += band->height;
        }
    }
    if (bodyBottom() - m_y < 1)
        throw KvError(ErrorNumbers::InvalidCall,
                      QStringLiteral("Le intestazioni, i piè di pagina e i margini del report «%1» non lasciano spazio sulla "
                                     "pagina.")
                          .arg(m_design.name),
                      kSource);
}

void ReportRenderer::closePage()
{
    std::vector<ReportBand> footers;
    double height = 0;
    for (int index : m_pageFooters) {
        if (std::optional<ReportBand> band = format(index)) {
            height += band->height;
            footers.push_back(std::move(*band));
        }
    }
    double y = m_design.pageTwips().height() - m_design.margins.bottom() - height;
    for (ReportBand &band : footers) {
        put(band, y);
        y += band.height;
    }
    m_pages.push_back(std::move(m_page));
    m_page = ReportPage();
    m_pageOpen = false;
    emit m_report.PageRendered(int(m_pages.size()));
}

void ReportRenderer::put(ReportBand &band, double y)
{
    for (ReportItem &item : band.items) {
        item.translate(m_design.margins.left(), y);
        m_page.items.push_back(std::move(item));
    }
    band.items.clear();
}

ReportBand ReportRenderer::split(ReportBand &band, double cut)
{
    // Cut above a text or a picture that would be cut, unless it starts at the top; a text
    // that starts at the top is cut between two of its lines.
    for (bool moved = true; moved;) {
        moved = false;
        for (const ReportItem &item : band.items) {
            const QRectF bounds = item.bounds();
            if ((item.kind != ReportItem::Text && item.kind != ReportItem::Image) || bounds.top() >= cut
                || bounds.bottom() <= cut)
                continue;
            double above = bounds.top();
            if (item.kind == ReportItem::Text && bounds.top() <= 0) {
                const double step = lineStep(item.font);
                const double lines = std::floor((cut - bounds.top()) / step);
                above = lines >= 1 ? bounds.top() + lines * step : cut;
            }
            if (above > 0 && above < cut) {
                cut = above;
                moved = true;
            }
        }
    }
    ReportBand rest;
    rest.height = band.height - cut;
    std::vector<ReportItem> first;
    for (ReportItem &item : band.items) {
        const QRectF bounds = item.bounds();
        if (bounds.bottom() <= cut) {
            first.push_back(std::move(item));
            continue;
        }
        if (bounds.top() < cut) {
            const qsizetype lines = item.kind == ReportItem::Text ? linesAbove(item, cut) : 0;
            if (lines > 0) {
                // Each side holds its own lines only, so that what one page shows is all it holds.
                QString text = std::move(item.text);
                qsizetype end = -1;
                for (qsizetype line = 0; line < lines && (line == 0 || end >= 0); ++line)
                    end = text.indexOf(u'\n', end + 1);
                ReportItem upper = item;
                upper.rect.setBottom(cut);
                if (end < 0) {
                    // Its lines all end above the cut, only its room goes on.
                    upper.text = std::move(text);
                    first.push_back(std::move(upper));
                    continue;
                }
                upper.text = text.left(end);
                text.remove(0, end + 1);
                item.text = std::move(text);
                item.rect.setTop(cut);
                if (!item.clip.isNull()) {
                    clipTo(upper, rowsFrom(-1e7, cut));
                    clipTo(item, rowsFrom(cut, 1e7));
                }
                first.push_back(std::move(upper));
            } else {
                ReportItem upper = item;
                clipTo(upper, rowsFrom(-1e7, cut));
                first.push_back(std::move(upper));
                clipTo(item, rowsFrom(cut, 1e7));
            }
        }
        item.translate(0, -cut);
        rest.items.push_back(std::move(item));
    }
    band.items = std::move(first);
    band.height = cut;
    return rest;
}
