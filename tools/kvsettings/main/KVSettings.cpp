#include "platform/controls/DesignFont.h"
#include "platform/controls/Language.h"
#include "platform/controls/Interaction.h"
#include "tools/kvsettings/SettaggioPercorsi.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVSettings"));
    DesignFont::apply();
    Language::apply();
    Interaction::setProgramTitle(QStringLiteral("Kestrova.kfs"));
    SettaggioPercorsi window;
    window.exec();
    return 0;
}
