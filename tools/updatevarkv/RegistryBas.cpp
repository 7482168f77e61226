#include "tools/updatevarkv/RegistryBas.h"
#include "platform/os/RegistryStore.h"

namespace UpdateVarKV::RegistryBas {

QString LeggiImpostazione(const QString &application, const QString &section, const QString &name,
                          const QString &defaultValue, bool currentUser)
{
    const QString path = QStringLiteral("Software\\VB and VBA Program Settings\\%appname%\\%section%")
                             .replace(QStringLiteral("%appname%"), application)
                             .replace(QStringLiteral("%section%"), section);
    const auto value = RegistryStore::value(currentUser ? RegistryStore::CurrentUser : RegistryStore::LocalMachine, path, name);
    if (!value || value->type != RegistryStore::String)
        return defaultValue;
    const QString text = value->data.toString();
    const int nul = static_cast<int>(text.indexOf(QChar(0)));
    return nul < 0 ? text : text.left(nul);
}

} // namespace UpdateVarKV::RegistryBas
