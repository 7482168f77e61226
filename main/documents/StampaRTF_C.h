#pragma once

#include "platform/components/PdfMerge.h"
#include "platform/data/KvValue.h"

#include <QList>
#include <QString>
#include <memory>

class ParameterCollection;
class Recordset;

// The letter generator: fills the RTF template of a letter kind with the data of the
// register and shows the letters as one PDF document, or writes them as RTF files into a
// folder the operator chooses. A caller creates one for every printing, fills Parameters
// and calls Stampa or StampaCartaLibera once.
class StampaRTF_C
{
public:
    // The text other than "Persona Fisica" by which the forms name a legal person.
    static const QString PersonaGiuridica;
    // The kind of its work folders in the temporary folder (ProcessFiles).
    static const QString CartellaDiLavoro;

    StampaRTF_C();
    ~StampaRTF_C();

    // Created empty when first used; a caller may give a collection of its own.
    std::shared_ptr<ParameterCollection> Parameters();
    void setParameters(std::shared_ptr<ParameterCollection> parameters);

    // Always False: the outcome is what the operator is shown.
    bool Stampa(const QString &nomereport, bool AnteprimaVideo, bool ModificaAlVolo);
    bool StampaCartaLibera(const QString &nomereport, bool AnteprimaVideo);

    // A value as RTF text: the control characters escaped, what the code page lacks as
    // Unicode escapes.
    static QString TestoRtf(const QString &value);

private:
    struct RecordSource
    {
        QString sql;
        QList<KvValue> values;
    };

    QString GetTemplateName(const QString &nomereport);
    RecordSource GetRecordSource(const QString &nomereport);
    RecordSource GetRecordSourceSoggetto(qint64 CodiceCliente);
    QString QuerySoggetto();
    RecordSource GetRecordSourceTitolareEffettivo();
    RecordSource GetRecordSourceResponsabile();
    RecordSource GetRecordSourceAutocertificazione();
    RecordSource GetRecordSourceRifiutoIncarico();
    RecordSource GetRecordSourceFormazione();
    QString GetCartellaDocumenti(const QString &nomereport, Recordset *rs);
    QString NomeLettera(const QString &nomereport, Recordset &rs);
    QString PercorsoModello(const QString &templateName) const;
    void ConvertiInPdf(const QString &rtf, const QString &pdf);
    void MostraAnteprima(const QString &nomereport);

    QString ReplaceFields(const QString &text, const QString &nomereport, Recordset &rs);
    QString ReplaceFields_Incaricati(QString text, Recordset &rs);
    QString ReplaceFields_ConfIncaricoSing(QString text, Recordset &rs);
    QString ReplaceFields_ConfIncaricoAz(QString text, Recordset &rs);
    QString ReplaceFields_Responsabile(QString text, Recordset &rs);
    QString ReplaceFields_TitolareEffettivo(QString text, Recordset &rs);
    QString ReplaceFields_RifiutoIncarico(QString text, Recordset &rs);
    QString ReplaceFields_Autocertificazione(QString text, Recordset &rs);
    QString ComposizioneSedeLegale(Recordset &rs);
    QString NomeCompletoStudio();
    QString ValoreCampo(Recordset &rs, const QString &column, bool date = false);
    QString ComposizioneLuogo(Recordset &rs, const QString &place, const QString &province);

    std::shared_ptr<ParameterCollection> m_parameters;
    PdfMerge m_pdf;
};
