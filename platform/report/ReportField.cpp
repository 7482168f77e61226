#include "platform/report/ReportField.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportScope.h"
#include "platform/data/Format.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace {

int wholeTwips(double twips)
{
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(twips));
}

// An empty date through a day/month/year picture shows its two slashes, as the
// print forms expect when they test for an empty date.
KvValue throughPicture(const KvValue &value, const QString &picture)
{
    if (picture.isEmpty())
        return value;
    const QString lower = picture.toLower();
    if (value.isBlank() && (lower == u"dd/mm/yyyy" || lower == u"dd/mm/yy"))
        return KvValue(QStringLiteral("//"));
    return KvValue(Format::apply(value.variant(), picture));
}

} // namespace

ReportField::ReportField(const QString &name, Kind kind, const ReportScope *scope)
    : m_name(name), m_kind(kind), m_scope(scope)
{
}

void ReportField::setText(const QString &text)
{
    if (m_kind == Value || m_kind == Subreport) {
        ReportExpression expression = ReportExpression::parse(text);
        if (m_scope && m_scope->rendering) {
            const QString missing = expression.bind(m_scope->columnOf);
            if (!missing.isEmpty())
                throw KvError(ErrorNumbers::InvalidCall,
                              QStringLiteral("Il campo «%1» usa «%2», che non è una colonna dell'origine dei dati del report.")
                                  .arg(m_name, missing),
                              QStringLiteral("Kestrova.ReportField"));
        }
        m_expression = std::move(expression);
        m_valueSerial = 0;
    } else {
        m_value = KvValue(text);
    }
    m_text = text;
}

KvValue ReportField::value() const
{
    if (m_kind == Value && m_scope && m_scope->rendering && m_valueSerial != m_scope->serial) {
        m_value = throughPicture(m_expression.evaluate(*m_scope), m_picture);
        m_valueSerial = m_scope->serial;
    }
    return m_value;
}

void ReportField::setValue(const KvValue &value)
{
    m_value = value;
    if (m_scope)
        m_valueSerial = m_scope->serial;
}

QString ReportField::shownText() const
{
    if (m_kind != Label && m_kind != Value)
        return QString();
    QString text = ReportExpression::textOf(value());
    if (text.contains(u'\r')) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

void ReportField::setLeft(double twips)
{
    m_left = wholeTwips(twips);
}

void ReportField::setTop(double twips)
{
    m_top = wholeTwips(twips);
}

void ReportField::setWidth(double twips)
{
    m_width = wholeTwips(twips);
}

void ReportField::setHeight(double twips)
{
    m_height = wholeTwips(twips);
}

ReportControl *ReportField::subreport() const
{
    return m_subreport.data();
}

void ReportField::setSubreport(ReportControl *report)
{
    m_subreport = report;
}

int ReportField::textFlags() const
{
    // The engine breaks the lines itself (wrap), so that measuring and drawing agree.
    return int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
}

QStringList ReportField::wrap(const QString &text, const QFont &font, double width)
{
    QStringList lines;
    const QFontMetricsF metrics(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        if (metrics.horizontalAdvance(paragraph) <= width) {
            QString line = paragraph;
            while (line.endsWith(u' '))
                line.chop(1);
            lines << line;
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(u' '))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

double ReportField::linesHeight(const QStringList &lines, const QFont &font)
{
    return linesHeight(lines.size(), font);
}

double ReportField::linesHeight(qsizetype lines, const QFont &font)
{
    if (lines <= 0)
        return 0;
    // As the painter sets lines one under the other: whatever the glyphs, every line takes
    // the same step.
    const QFontMetricsF metrics(font);
    const QRectF room(0, 0, 1e9, 1e9);
    const double first = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("x")).height();
    if (lines == 1)
        return first;
    const double two = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("x\nx")).height();
    return first + double(lines - 1) * (two - first);
}

const QStringList &ReportField::lines() const
{
    const QString text = shownText();
    if (!m_measured || m_measuredWidth != m_width || m_measuredText != text) {
        const qsizetype before = m_measured ? m_lines.size() : -1;
        m_lines = text.isEmpty() ? QStringList() : wrap(text, m_font, m_width);
        if (m_lines.size() != before)
            m_linesHeight = linesHeight(m_lines.size(), m_font);
        m_measuredText = text;
        m_measuredWidth = m_width;
        m_measured = true;
    }
    return m_lines;
}

QString ReportField::wrappedText() const
{
    return lines().join(u'\n');
}

double ReportField::neededHeight() const
{
    if (m_kind != Label && m_kind != Value)
        return m_height;
    lines();
    return m_linesHeight;
}

int ReportField::contentHeight() const
{
    return wholeTwips(neededHeight());
}
