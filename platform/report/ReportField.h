#pragma once

#include "platform/report/ReportExpression.h"
#include "platform/data/KvValue.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>

class ReportControl;
struct ReportScope;

// One field of a report section: a label, the value of a column or an expression, a
// sub-report, a line, a box or an image. Positions and sizes are whole twips, from
// the section's top left corner.
class ReportField
{
public:
    enum Kind { Label, Value, Subreport, Line, Box, Image };

    ReportField(const QString &name, Kind kind, const ReportScope *scope);

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }

    // A label's text, a value field's expression, a sub-report's link expression.
    const QString &text() const { return m_text; }
    // An expression that does not read, or that names no column of the report being
    // rendered, is error 5 and leaves the field as it was.
    void setText(const QString &text);
    // A value field: its expression on the current record through the picture; a
    // label: its text.
    KvValue value() const;
    // Holds until the next record (a value field) or the next text (a label).
    void setValue(const KvValue &value);
    // The value as printed.
    QString shownText() const;

    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Set in twips and rounded to whole twips, halves to even.
    int left() const { return m_left; }
    void setLeft(double twips);
    int top() const { return m_top; }
    void setTop(double twips);
    int width() const { return m_width; }
    void setWidth(double twips);
    int height() const { return m_height; }
    void setHeight(double twips);
    // A text broken into the lines it takes at a width: at blanks where it can, inside a
    // word longer than the width where it must. A line that fits whole is not laid out.
    static QStringList wrap(const QString &text, const QFont &font, double width);
    // The height of lines of a font, as drawn one under the other: the first line's height
    // and a whole line's step for each further one.
    static double linesHeight(const QStringList &lines, const QFont &font);
    static double linesHeight(qsizetype lines, const QFont &font);
    // The printed text's lines at the field's width, measured once for each text, font and width.
    const QStringList &lines() const;
    // The printed text as its lines at the field's width, joined by line ends.
    QString wrappedText() const;
    // The height the current value needs at the field's width and font, in whole twips;
    // 0 for an empty text. Lines, boxes, images and sub-reports answer their height.
    int contentHeight() const;
    // The same, unrounded, for laying the section out.
    double neededHeight() const;

    bool canGrow() const { return m_canGrow; }
    void setCanGrow(bool on) { m_canGrow = on; }
    // A hidden or empty field that can shrink gives its room up.
    bool canShrink() const { return m_canShrink; }
    void setCanShrink(bool on) { m_canShrink = on; }
    const QString &picture() const { return m_picture; }
    void setPicture(const QString &picture) { m_picture = picture; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    // Its pixel size is in twips, so that it measures the same on every device.
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font)
    {
        m_font = font;
        m_measured = false;
    }
    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // The report shown in a sub-report field, filtered by the link expression.
    ReportControl *subreport() const;
    void setSubreport(ReportControl *report);

    ReportExpression &expression() { return m_expression; }
    int textFlags() const;

private:
    QString m_name;
    Kind m_kind;
    const ReportScope *m_scope;
    QString m_text;
    ReportExpression m_expression;
    mutable KvValue m_value;
    mutable quint64 m_valueSerial = 0;
    bool m_visible = true;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_canGrow = false;
    bool m_canShrink = false;
    QString m_picture;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QFont m_font;
    // The last text measured, at the font and width it was measured with.
    mutable bool m_measured = false;
    mutable QString m_measuredText;
    mutable int m_measuredWidth = 0;
    mutable QStringList m_lines;
    mutable double m_linesHeight = 0;
    QImage m_image;
    QPointer<ReportControl> m_subreport;
};
