#include "main/common/ChangeTracking.h"
#include "platform/controls/Interaction.h"

void ChangeTracking::sbMemorizzaValore(const QString &text)
{
    vValoreIniziale = text.toUpper().trimmed();
}

void ChangeTracking::sbVerificaModifica(const QString &text)
{
    if (vValoreIniziale != text.toUpper().trimmed())
        bDatiModificati = true;
}

void ChangeTracking::sbAzzeraModifiche()
{
    vValoreIniziale.clear();
    bDatiModificati = false;
}

bool ChangeTracking::fnAutorizzaAbbandono() const
{
    if (!bDatiModificati)
        return true;
    return Interaction::instance().msgBox(QStringLiteral("Proseguendo con l'operazione andranno perdute le modifiche apportate.")
                                              + QStringLiteral("\r\n\r\n") + QStringLiteral("Si desidera abbandonare la gestione?"),
                                          static_cast<int>(Interaction::YesNo) + Interaction::Exclamation + Interaction::DefaultButton2)
           == Interaction::Yes;
}
