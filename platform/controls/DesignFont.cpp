#include "platform/controls/DesignFont.h"

#include <QApplication>

namespace DesignFont {

QFont font()
{
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void apply()
{
    QApplication::setFont(font());
}

} // namespace DesignFont
