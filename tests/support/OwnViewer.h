#pragma once

#include "platform/report/VisualizzatorePdf.h"

#include <QApplication>
#include <QStringList>

// The program's own PDF viewer windows that are open.
namespace OwnViewer {

// The files they show, closing them.
inline QStringList take()
{
    QStringList files;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<VisualizzatorePdf *>(window); viewer && viewer->isVisible()) {
            files << viewer->file();
            viewer->close();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return files;
}

} // namespace OwnViewer
