#pragma once

#include <QString>

namespace UpdateVarKV {

// The installation's folders, each ending with the separator.
class CPercorsi
{
public:
    // From the machine's setting "Master" (firm edition) or "Master503" (company edition);
    // fails when the main program is not in its Bin folder.
    bool Init(int edizione, const QString &nomeEseguibile);

    QString PercorsoMaster;
    QString PercorsoLog;
    QString PercorsoDB;
    QString LastErrorMessage;
};

} // namespace UpdateVarKV
