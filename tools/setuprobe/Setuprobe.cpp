#include "tools/setuprobe/Setuprobe.h"
#include "platform/os/Process.h"
#include "platform/os/ProgramNames.h"
#include "platform/os/SystemVersion.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <dlfcn.h>

namespace Setuprobe {

std::int32_t codiceVersione(std::uint32_t platform, std::uint32_t major, std::uint32_t minor)
{
    if (platform == 1) {
        switch (minor) {
        case 0: return 4;
        case 10: return 2;
        case 90: return 3;
        default: return -1;
        }
    }
    if (platform == 2) {
        if (major == 3 && minor == 51)
            return 6;
        if (major == 4 && minor == 0)
            return 1;
        if (major == 5 && minor == 0)
            return 5;
        if (major == 5 && minor == 1)
            return 7;
        if (major == 5 && minor == 2)
            return 8;
    }
    return -1;
}

std::int32_t numeroServicePack(const QString &text)
{
    const QString prefix = QStringLiteral("Service Pack ");
    if (!text.startsWith(prefix))
        return -1;
    std::int32_t number = 0;
    for (qsizetype i = prefix.size(); i < text.size() && text.at(i).isDigit(); ++i)
        number = number * 10 + text.at(i).digitValue();
    return number;
}

QString programmaServizi()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&TestMSSql), &info) || !info.dli_fname)
        return QString();
    // Only the library's own folder: a program of that name elsewhere on the search path
    // is never started.
    return ProgramNames::resolve(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir().filePath(QStringLiteral("scm.exe")));
}

} // namespace Setuprobe

extern "C" {

std::int32_t TestVersion(std::int32_t, std::int32_t *servicePack, std::int32_t)
{
    const SystemVersion version = SystemVersion::query();
    const std::int32_t code = Setuprobe::codiceVersione(version.platform, version.major, version.minor);
    // The record here has no service-pack number apart from its text: a known version
    // takes the text's number (0 without one), an unknown one the text's or -1.
    if (servicePack) {
        const std::int32_t number = Setuprobe::numeroServicePack(version.servicePack);
        *servicePack = code == -1 ? number : std::max(number, 0);
    }
    return code;
}

std::int32_t TestMSSql(std::int32_t, std::int32_t, std::int32_t)
{
    const QString program = Setuprobe::programmaServizi();
    if (program.isEmpty())
        return -1;
    const QStringList service = {QStringLiteral("-SERVICE MSSQLServer -SILENT 1")};
    std::int32_t result = -1;
    for (const QString &action : {QStringLiteral("-ACTION 1"), QStringLiteral("-ACTION 3")}) {
        Process run;
        if (!run.start(program, QStringList{action} + service))
            return -1;
        run.waitForEnd(50, {});
        result = run.exitCode();
    }
    return result;
}

}
