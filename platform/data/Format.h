#pragma once

#include <QString>
#include <QVariant>

// The pictures shared by the SQL Format function, the masked text box, the grid
// and the report engine. Numbers use the separators of the default QLocale.
namespace Format {

// Null or invalid gives ""; a value the picture cannot read, an empty or an
// unknown picture give the value as text.
QString apply(const QVariant &value, const QString &picture);

}
