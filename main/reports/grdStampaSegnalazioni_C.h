#pragma once

#include "main/reports/grdSegnalazioniXBRL_C.h"

// The reports offered for printing: the export's list under its own title.
class grdStampaSegnalazioni_C : public grdSegnalazioniXBRL_C
{
    Q_OBJECT
public:
    using grdSegnalazioniXBRL_C::grdSegnalazioniXBRL_C;
    QString formName() const override { return QStringLiteral("Stampa segnalazioni operazioni sospette"); }
};
