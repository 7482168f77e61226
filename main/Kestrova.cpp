#include "main/startup/MDIMain.h"
#include "platform/controls/DesignFont.h"
#include "platform/controls/Language.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/WebBrowser.h"
#include "platform/os/RunningInstance.h"
#include "platform/os/SharedFolder.h"

#include <QApplication>
#include <cstring>

int main(int argc, char **argv)
{
    // The other process of the check of the database folder's locks: nothing else runs.
    if (argc == 3 && std::strcmp(argv[1], SharedFolder::ProbeArgument) == 0)
        return SharedFolder::probe(QString::fromLocal8Bit(argv[2]));
    // Before the application exists: the web engine needs its switches then.
    WebBrowser::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    DesignFont::apply();
    Language::apply();
    Interaction::setProgramTitle(QStringLiteral("Kestrova.kfs"));
    // While it runs, the upgrade knows the program is open on this workstation.
    RunningInstance running(QStringLiteral("Kestrova.kfs"));

    MDIMain window;
    window.MDIForm_Load();
    // A start-up that stopped has shown its errors: the program ends, and says it failed.
    if (window.stato() != MDIMain::Stato::InEsecuzione)
        return window.codiceUscita();
    if (!window.isVisible())
        window.show();
    return application.exec();
}
