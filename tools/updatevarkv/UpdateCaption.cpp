#include "tools/updatevarkv/UpdateCaption.h"
#include "platform/os/FileVersionInfo.h"

namespace UpdateVarKV::UpdateCaption {

QString text()
{
    const FileVersion version = FileVersionInfo::build();
    return QStringLiteral("UpdateVarGUI %1.%2.%3").arg(version.major).arg(version.minor).arg(version.build);
}

} // namespace UpdateVarKV::UpdateCaption
