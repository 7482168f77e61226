#include "tools/updatevarkv/CPercorsi.h"
#include "tools/updatevarkv/INIWrapper.h"
#include "tools/updatevarkv/RegistryBas.h"
#include "tools/updatevarkv/UpdateFiles.h"
#include "platform/errors/KvError.h"
#include "platform/os/ProgramNames.h"

#include <QDir>

namespace UpdateVarKV {

bool CPercorsi::Init(int edizione, const QString &nomeEseguibile)
{
    try {
        PercorsoMaster = RegistryBas::LeggiImpostazione(QStringLiteral("Kestrova.kfs"), QStringLiteral("Path"),
                                                        edizione == 1 ? QStringLiteral("Master503") : QStringLiteral("Master"),
                                                        QString(), false)
                             .trimmed();
        PercorsoMaster = UpdateFiles::withSeparator(PercorsoMaster);
        const QString bin = UpdateFiles::entry(PercorsoMaster, QStringLiteral("Bin"));
        if (ProgramNames::resolve(bin + QDir::separator() + nomeEseguibile).isEmpty())
            throw KvError(-1, QStringLiteral("Il file ") + nomeEseguibile + QStringLiteral(" non è stato trovato nel percorso '")
                                  + PercorsoMaster + QStringLiteral("Bin'."));
        const QString log = UpdateFiles::entry(PercorsoMaster, QStringLiteral("LOG"));
        QDir().mkdir(log);   // usually there already
        PercorsoLog = UpdateFiles::withSeparator(log);
        INIWrapper settings;
        settings.setFileName(bin + QDir::separator() + QStringLiteral("Kestrova.ini"));
        PercorsoDB = settings.ReadValue(QStringLiteral("Path"), QStringLiteral("PathDatabase"));
        settings.CloseFile();
        return true;
    } catch (const KvError &error) {
        LastErrorMessage = UpdateFiles::errorText(error);
        return false;
    }
}

} // namespace UpdateVarKV
