#include "main/reports/XBRLDefinitions.h"

#include <QList>
#include <QPair>
#include <QStringList>

QString XBRLDefinitions::GetBaseContextID(int entityType)
{
    static const char *const ids[] = {
        "CTX_F_SOS_SEGNALAZIONE", "CTX_F_SOS_SEGNALAZIONE_COLL", "CTX_F_SOS_PROVVEDIMENTO", "CTX_F_SOS_FENOMENO",
        "CTX_F_SOS_SOGGETTO", "CTX_F_SOS_OPERAZIONE", "CTX_F_SOS_RAPPORTO", "CTX_F_SOS_LEGAME_OPER_RAPP",
        "CTX_F_SOS_LEGAME_RAPP_SOGG", "CTX_F_SOS_LEGAME_OPER_SOGG", "CTX_F_SOS_LEGAME_SOGG_SOGG",
        "CTX_F_SOS_RAPPORTO_DATI_STORICI", "CTX_F_SOS_NOTA", "CTX_F_SOS_PERIOD"};
    if (entityType < 1 || entityType > 14)
        return QString();
    return QString::fromLatin1(ids[entityType - 1]);
}

namespace {

// The authority's taxonomy is not shipped with the program: its namespaces stand under this
// placeholder, here and in the templates of TASSONOMIA_SOS_20110316.
const char *const kTassonomia = "http://www.kestrova.example/tassonomia/sos/20110316/";

QString bindings(const QList<QPair<const char *, QString>> &list)
{
    QStringList parts;
    for (const auto &[prefix, uri] : list)
        parts << QStringLiteral("xmlns:%1='%2'").arg(QString::fromLatin1(prefix), uri);
    return parts.join(QLatin1Char(' '));
}

QString authority(const char *name)
{
    return QString::fromLatin1(kTassonomia) + QString::fromLatin1(name);
}

} // namespace

QString XBRLDefinitions::SelectionNamespacesIstanza()
{
    return bindings({{"xbrldi", QStringLiteral("http://xbrl.org/2006/xbrldi")},
                     {"ref", QStringLiteral("http://www.xbrl.org/2006/ref")},
                     {"xbrli", QStringLiteral("http://www.xbrl.org/2003/instance")},
                     {"t-SOS", authority("t-SOS")},
                     {"d-MODINOLTRO", authority("d-MODINOLTRO")},
                     {"d-SEGNOMON", authority("d-SEGNOMON")},
                     {"d-TIPOOPERAZIONE", authority("d-TIPOOPERAZIONE")},
                     {"d-ty", authority("d-ty")},
                     {"d-util", authority("d-util")},
                     {"d-VARRILEVATA", authority("d-VARRILEVATA")},
                     {"d-PERIODORIF", authority("d-PERIODORIF")},
                     {"d-LEGOPESOGG", authority("d-LEGOPESOGG")},
                     {"d-LEGSOGGSOGG", authority("d-LEGSOGGSOGG")},
                     {"p-common", authority("p-common")},
                     {"p-SOS", authority("p-SOS")}});
}

QString XBRLDefinitions::SelectionNamespacesFoglio()
{
    return bindings({{"xsl", QStringLiteral("http://www.w3.org/1999/XSL/Transform")},
                     {"clitype", QStringLiteral("clitype")},
                     {"java", QStringLiteral("java")},
                     {"d-MODINOLTRO", authority("d-MODINOLTRO")},
                     {"d-PERIODORIF", authority("d-PERIODORIF")},
                     {"d-SEGNOMON", authority("d-SEGNOMON")},
                     {"d-TIPOOPERAZIONE", authority("d-TIPOOPERAZIONE")},
                     {"d-VARRILEVATA", authority("d-VARRILEVATA")},
                     {"d-ty", authority("d-ty")},
                     {"p-SOS", authority("p-SOS")},
                     {"p-common", authority("p-common")},
                     {"t-SOS", authority("t-SOS")},
                     {"ref", QStringLiteral("http://www.xbrl.org/2006/ref")},
                     {"xbrldi", QStringLiteral("http://xbrl.org/2006/xbrldi")},
                     {"xbrldt", QStringLiteral("http://xbrl.org/2005/xbrldt")},
                     {"xbrli", QStringLiteral("http://www.xbrl.org/2003/instance")},
                     {"xl", QStringLiteral("http://www.xbrl.org/2003/XLink")},
                     {"link", QStringLiteral("http://www.xbrl.org/2003/linkbase")},
                     {"iso4217", QStringLiteral("http://www.xbrl.org/2003/iso4217")},
                     {"ix", QStringLiteral("http://www.xbrl.org/2008/inlineXBRL")},
                     {"fn", QStringLiteral("http://www.w3.org/2005/xpath-functions")},
                     {"xlink", QStringLiteral("http://www.w3.org/1999/xlink")},
                     {"xs", QStringLiteral("http://www.w3.org/2001/XMLSchema")},
                     {"xsd", QStringLiteral("http://www.w3.org/2001/XMLSchema")},
                     {"xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}});
}
