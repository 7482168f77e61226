#include "main/staff/StampaFormazione_C.h"
#include "main/documents/StampaRTF_C.h"
#include "main/staff/FiltroIncaricati_F.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"

#include <QMainWindow>
#include "shared/system/Utility.h"

void StampaFormazione_C::Stampa(qint32 idFormazione, bool AnteprimaVideo)
{
    try {
        ErrorReporter::instance().Clear();
        Navigator *navigator = Navigator::current();
        FiltroIncaricati_F dialog(navigator ? navigator->mainWindow() : nullptr);
        dialog.idFormazione = idFormazione;
        dialog.Form_Load();
        dialog.exec();
        if (dialog.Cancel)
            return;
        Interaction::instance().doEvents();
        StampaRTF_C generator;
        generator.Parameters()->Add(QStringLiteral("idFormazione")).setValue(idFormazione);
        generator.Parameters()->Add(QStringLiteral("incaricati")).setValue(dialog.IncaricatiSelezionati);
        generator.Stampa(QStringLiteral("AVVENUTA_FORMAZIONE"), AnteprimaVideo, false);
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".StampaFormazione_C.Stampa"), ErrorEntry::Failure,
                                         true, 0);
    }
}
