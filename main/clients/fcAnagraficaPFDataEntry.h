#pragma once

#include "main/clients/fcSoggettoDataEntry.h"

// Describes the natural-person form to the navigator, which opens it for a new client.
class fcAnagraficaPFDataEntry : public fcSoggettoDataEntry
{
    Q_OBJECT
public:
    using fcSoggettoDataEntry::fcSoggettoDataEntry;

    QString formName() const override { return QStringLiteral("Identificazione persone fisiche"); }
    QString formAction() const override { return QStringLiteral("AnagraficaPF_F"); }
};
