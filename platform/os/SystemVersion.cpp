#include "platform/os/SystemVersion.h"

QString SystemVersion::fieldList() const
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("dwBuildNumber=%1").arg(build) + crlf + QStringLiteral("dwMajorVersion=%1").arg(major) + crlf
        + QStringLiteral("dwMinorVersion=%1").arg(minor) + crlf + QStringLiteral("dwOSVersionInfoSize=%1").arg(recordSize) + crlf
        + QStringLiteral("dwPlatformId=%1").arg(platform) + crlf + QStringLiteral("szCSDVersion=") + servicePack + crlf;
}

SystemVersion SystemVersion::query()
{
    return SystemVersion();
}
