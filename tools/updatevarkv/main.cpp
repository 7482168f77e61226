#include "tools/updatevarkv/Avvio.h"
#include "platform/controls/DesignFont.h"
#include "platform/controls/Language.h"
#include "platform/controls/Interaction.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DesignFont::apply();
    Language::apply();
    Interaction::setProgramTitle(QStringLiteral("UpdateVarKV"));
    // Each argument is one item: the caller split the command line.
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    UpdateVarKV::Avvio avvio(QCoreApplication::applicationDirPath());
    avvio.Main(arguments);
    // The outcome is in the result file and the log, never in the exit code.
    return 0;
}
