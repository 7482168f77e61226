#pragma once

#include "main/clients/fcSoggettoDataEntry.h"

// Describes the legal-person form to the navigator, which opens it for a new client.
class fcAnagraficaPGDataEntry : public fcSoggettoDataEntry
{
    Q_OBJECT
public:
    using fcSoggettoDataEntry::fcSoggettoDataEntry;

    QString formName() const override { return QStringLiteral("Identificazione persone giuridiche"); }
    QString formAction() const override { return QStringLiteral("AnagraficaPG_F"); }
};
