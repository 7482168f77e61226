// starthelper program [arguments...]: starts the program the way the suite starts its
// helpers and waits for it, so that a test can kill this program and see what is left.
#include "platform/os/Process.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty())
        return 2;
    Process helper;
    if (!helper.start(arguments.takeFirst(), arguments))
        return 1;
    helper.waitForEnd(50, {});
    return helper.exitCode();
}
