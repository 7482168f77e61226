/*
 * Builds the captions and text boxes of filter forms, checks the dates typed into them, and turns
 * typed text into pieces of SQL conditions. The date check walks the filter's boxes and throws at
 * the first bad one; dateStampabili turns that throw into a shown error and a false result. The
 * text functions keep no state and touch no widget.
 */
#include "main/search/Caselle.h"
#include "main/controls/QXTextBox.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QLabel>
#include <QRegularExpression>

namespace Caselle {

QLabel *etichetta(QWidget *parent, const QString &name, const QString &caption, double x, double y, double width)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    Twips::setGeometry(label, QRectF(x, y, width, 225));
    return label;
}

// For a date the given maxLength is ignored; for other formats 0 or less leaves the box's own
// limit in place. The parent owns the box.
QXTextBox *casella(QWidget *parent, const QString &name, int format, int maxLength, double x, double y, double width)
{
    auto *box = new QXTextBox(parent);
    box->setObjectName(name);
    box->setFormat(format);
    if (format == ITextBox::Date) {
        box->setMaxLength(10);
        box->setAlignment(2);
    } else if (maxLength > 0) {
        box->setMaxLength(maxLength);
    }
    Twips::setGeometry(box, QRectF(x, y, width, 285));
    return box;
}

void verificaDate(const QWidget *filter)
{
    for (const QXTextBox *box : filter->findChildren<QXTextBox *>()) {
        const QString typed = box->invalidDate();
        if (typed.isEmpty())
            continue;
        // A box without an accessible name is called by its object name, so the message still
        // points to a field.
        const QString caption = box->accessibleName().isEmpty() ? box->objectName() : box->accessibleName();
        throw KvError(ErrorNumbers::TypeMismatch,
                      QStringLiteral("La data «%1» del campo \"%2\" non è valida.").arg(typed.trimmed(), caption));
    }
}

bool dateStampabili(const QWidget *filter, const QString &source)
{
    try {
        verificaDate(filter);
        return true;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), source, ErrorEntry::Failure, false, 0);
        ErrorReporter::instance().ShowErrors();
        return false;
    }
}

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// "12 bis" gives 12 and "bis 12" gives 0. A number too large for qint64 gives 0 as well.
qint64 numero(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch found = leading.match(text);
    return found.hasMatch() ? found.captured(0).trimmed().toLongLong() : 0;
}

QString datastring(const QString &date)
{
    // 31/12/2024 gives 20241231: year from position 6, month from 3, day from 0.
    if (date.size() == 10)
        return date.mid(6, 4) + date.mid(3, 2) + date.left(2);
    return QStringLiteral("20") + date.right(2) + date.mid(3, 2) + date.left(2);
}

// from and to are only tested for being empty; the literals go in as given, so the caller must
// have quoted them.
QString compreso(const QString &column, const QString &from, const QString &to, const QString &fromLiteral,
                 const QString &toLiteral)
{
    if (from.isEmpty())
        return QString();
    QString condition = column + QStringLiteral(" >= ") + fromLiteral;
    if (!to.isEmpty())
        condition += QStringLiteral(" and ") + column + QStringLiteral(" <= ") + toLiteral;
    return condition;
}

} // namespace Caselle
