#include "main/reports/grdStampaSegnalazioni_F.h"
#include "main/reports/XBRLDocument.h"

void grdStampaSegnalazioni_F::Stampa()
{
    generazione(XBRLDocument::Istanza | XBRLDocument::Foglio | XBRLDocument::Pagina | XBRLDocument::NellaCartellaDiLavoro,
                QStringLiteral("grdStampaSegnalazioni_F.Stampa"));
}
