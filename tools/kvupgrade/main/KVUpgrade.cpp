#include "platform/controls/DesignFont.h"
#include "platform/controls/Language.h"
#include "platform/controls/WebBrowser.h"
#include "tools/kvupgrade/Dichiarazioni.h"
#include "tools/kvupgrade/FrmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVUpgrade"));
    DesignFont::apply();
    Language::apply();
    KVUpgrade::Dichiarazioni::reset(QApplication::applicationDirPath());
    KVUpgrade::FrmMain window;
    if (window.Form_Load())
        window.mostra();
    return 0;
}
