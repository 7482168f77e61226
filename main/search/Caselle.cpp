#include "main/search/Caselle.h"
#include "main/controls/QXTextBox.h"
#include "platform/controls/Twips.h"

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

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

qint64 numero(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch found = leading.match(text);
    return found.hasMatch() ? found.captured(0).trimmed().toLongLong() : 0;
}

QString datastring(const QString &date)
{
    if (date.size() == 10)
        return date.mid(6, 4) + date.mid(3, 2) + date.left(2);
    return QStringLiteral("20") + date.right(2) + date.mid(3, 2) + date.left(2);
}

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
