#pragma once

#include <QString>

// The entity types of a report's parts and their base context identifiers.
namespace XBRLDefinitions {

enum EntityType {
    Segnalazione = 1, SegnalazioneCollegata, Provvedimento, Fenomeno, Soggetto, Operazione, Rapporto,
    LegameOperRapp, LegameRappSogg, LegameOperSogg, LegameSoggSogg, DatiStorici, Nota, Periodo
};

// "" for a number outside 1..14.
QString GetBaseContextID(int entityType);

} // namespace XBRLDefinitions

namespace XBRLDefinitions {

// The prefix bindings of the instance templates, and of the rendering stylesheet, in the
// form of SelectionNamespaces; the same URIs the templates declare.
QString SelectionNamespacesIstanza();
QString SelectionNamespacesFoglio();

} // namespace XBRLDefinitions
