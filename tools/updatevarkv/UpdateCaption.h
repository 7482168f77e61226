#pragma once

#include <QString>

namespace UpdateVarKV::UpdateCaption {

// "UpdateVarGUI " + the program's major.minor.revision.
QString text();

} // namespace UpdateVarKV::UpdateCaption
