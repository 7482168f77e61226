#pragma once

#include "main/reports/XBRLEntityStream.h"
#include "main/reports/XBRLEntityToken.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <array>
#include <memory>

class Recordset;
class XmlDocument;
class XmlNode;

// One suspicious-transaction report on its way to the financial intelligence unit: its rows
// read into tokens (one per row, grouped in streams by kind), then written as an XBRL
// instance, its rendering stylesheet, an opening page and a PDF.
// Create, set the three paths, LoadFromDB, and only when it gave True, Genera.
class XBRLDocument
{
public:
    // The kind of its work folders in the temporary folder (ProcessFiles).
    static const QString CartellaDiLavoro;
    enum Flags { Istanza = 1, Foglio = 2, Pagina = 4, Valida = 8, NellaCartellaDiLavoro = 0x10 };

    XBRLDocument();
    ~XBRLDocument();

    // Renumbers and checks the report, asks to go on over its anomalies, reads its rows.
    // False with the reasons collected, or with Declined() when the operator said no.
    bool LoadFromDB(qint64 idSegnalazione);
    bool Declined() const { return m_declined; }
    void Genera(int flags);
    bool Validate(const QString &instancePath, QString &message);
    // True while a generation runs: a second one is refused meanwhile.
    static bool Generating();

    XBRLEntityToken &Segnalazione() { return m_segnalazione; }
    XBRLEntityToken &Periodo() { return m_periodo; }
    XBRLEntityStream &SegnalazioniCollegate() { return stream(2); }
    XBRLEntityStream &Provvedimenti() { return stream(3); }
    XBRLEntityStream &Fenomeni() { return stream(4); }
    XBRLEntityStream &Soggetti() { return stream(5); }
    XBRLEntityStream &Operazioni() { return stream(6); }
    XBRLEntityStream &Rapporti() { return stream(7); }
    XBRLEntityStream &Legami_Oper_Rapp() { return stream(8); }
    XBRLEntityStream &Legami_Rapp_Sogg() { return stream(9); }
    XBRLEntityStream &Legami_Oper_Sogg() { return stream(10); }
    XBRLEntityStream &Legami_Sogg_Sogg() { return stream(11); }
    XBRLEntityStream &DatiStorici() { return stream(12); }
    XBRLEntityStream &Note() { return stream(13); }

    QString TemplatesPath, UBMatrixFolder, UBMatrixBatchPath;
    QString TempFolder() const { return m_tempFolder; }
    QString dataProduzione() const { return m_data; }
    QString oraProduzione() const { return m_ora; }

private:
    XBRLEntityStream &stream(int type);
    void CaricaElementiTabella(Recordset &rs, const QString &table, const QString &suffix, const QString &templateText,
                               XBRLEntityToken &token);
    void SaveXBRLToFile(const QString &path);
    bool CreaNodoContext(XBRLEntityToken &token, XmlDocument &elementi, XmlNode &root);
    void AppendAttributi(XBRLEntityToken &token, XmlDocument &elementi, XmlNode &root);
    void CreaNodiEUR_PURE(XmlDocument &elementi, XmlNode &root);
    void CreaTimeProd(const QString &timestamp, XmlDocument &elementi, XmlNode &root);
    void GeneraXSL(const QString &path);
    void SistemaXMLToken(XBRLEntityToken &token, XmlDocument &modello, XmlNode &anchor);
    void GeneraHTML(const QString &path);
    bool runAnteprima(const QString &path, int windowMode);
    bool CanValidate(QString &message, const QString &instancePath);
    QString ErroriValidazione();
    QList<XBRLEntityStream *> streamsInWritingOrder();

    XBRLEntityToken m_segnalazione, m_periodo;
    std::array<std::unique_ptr<XBRLEntityStream>, 15> m_streams;
    QString m_tempFolder, m_data, m_ora, m_timestamp;
    // The first fact whose value holds a character XML does not allow, named for the operator.
    QString m_campoNonAmmesso;
    // The table and column each element of an entity was read from, to name a field by its
    // caption (tables share some columns' names).
    QHash<QPair<int, QString>, QPair<QString, QString>> m_colonne;
    bool m_declined = false;
    // The template's key of each column of a table ("column\nsuffix"), empty for one it lacks.
    QHash<QString, QString> m_chiaviModello;
};
