#pragma once

#include "platform/data/KvValue.h"

#include <QList>
#include <QString>

class QWidget;
class Shape;

// The standard look of the windows, given when they load: the header (picture box
// "titolo" holding the shape "shSepTitolo", the label "LblHeaders" and the shape
// "shTitolo"), the button bar "Bottoniera", the grid "gridGeneric" and the side panel
// "WebBrowser1", found by name. Sizes are twips.
namespace Utility {

// The header; the first missing or unsuitable control stops it with the error.
void LayoutFormDataEntry(QWidget *window);
// Header, button bar and grid; a setting that cannot be made is skipped.
void LayoutFormGrid(QWidget *window);
// Header, button bar, grid and side panel; the first failure stops it with the error.
void LayoutFormGridPannello(QWidget *window);
// Lines a section's separator up with the header's; a failure is collected.
void LayoutFormSeparatorCaption(QWidget *window, Shape *separator, QWidget *caption);
// The items as texts, the separator between them once the text has begun.
QString fnConcatenaCollection(const QList<KvValue> &collection, const QString &separator);

} // namespace Utility
