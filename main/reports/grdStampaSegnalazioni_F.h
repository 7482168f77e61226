#pragma once

#include "main/reports/grdSegnalazioniXBRL_F.h"

// The print of a report: the same files left in the work folder, the PDF opened.
class grdStampaSegnalazioni_F : public grdSegnalazioniXBRL_F
{
    Q_OBJECT
public:
    explicit grdStampaSegnalazioni_F(QWidget *parent = nullptr) : grdSegnalazioniXBRL_F(parent, true) {}
    Q_INVOKABLE void Stampa();
};
