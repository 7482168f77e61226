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
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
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
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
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
    if (lines.isEmpty())
        return 0;
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, 1e9, 1e9), Qt::AlignLeft | Qt::AlignTop, lines.join(u'\n')).height();
}

QString ReportField::wrappedText() const
{
    return wrap(shownText(), m_font, m_width).join(u'\n');
}

double ReportField::neededHeight() const
{
    if (m_kind != Label && m_kind != Value)
        return m_height;
    const QString text = shownText();
    if (text.isEmpty())
        return 0;
    return linesHeight(wrap(text, m_font, m_width), m_font);
}

int ReportField::contentHeight() const
{
    return wholeTwips(neededHeight());
}
