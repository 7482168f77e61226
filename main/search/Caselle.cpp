#include "main/search/Caselle.h"
#include "main/controls/QXTextBox.h"
#include "platform/controls/Twips.h"

#include <QLabel>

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

} // namespace Caselle
