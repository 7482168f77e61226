#pragma once

#include <QString>

namespace UpdateVarKV::RegistryBas {

// A program setting: the text value under "Software\VB and VBA Program Settings\" +
// application + "\" + section, of the current user or of the machine; the default when
// it is missing or no text.
QString LeggiImpostazione(const QString &application, const QString &section, const QString &name,
                          const QString &defaultValue, bool currentUser);

} // namespace UpdateVarKV::RegistryBas
