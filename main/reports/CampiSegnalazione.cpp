#include "main/reports/CampiSegnalazione.h"
#include "platform/components/XmlDocument.h"

namespace {

// The report's columns as the wizard shows them: table, column, the wizard's box bound to it
// (none for the note's text, which the wizard moves itself), page title and caption.
struct Campo
{
    const char *tabella, *colonna, *casella, *pagina, *didascalia;
};

const Campo kCampi[] = {
    {"sosSEGNALAZIONE", "IDSOS_PROG", "Progressivo_T5", "SEGNALAZIONE", "Progressivo segnalazione"},
    {"sosSEGNALAZIONE", "IDSOS_ANNO", "Anno_T", "SEGNALAZIONE", "Anno"},
    {"sosSEGNALAZIONE", "IDSOS_MOD_INOLTRO", "Inoltro_T", "SEGNALAZIONE", "Modalità inoltro"},
    {"sosSEGNALAZIONE", "RICHIESTA_SOSP", "Sospensione_T", "SEGNALAZIONE", "Richiesta di sospensione"},
    {"sosSEGNALAZIONE", "RISCHIO", "Rischio_T", "SEGNALAZIONE", "Valutazione del rischio"},
    {"sosSEGNALAZIONE", "NUMERO_TOT_OP_SOSP", "OperazioniSospette_T", "SEGNALAZIONE", "Numero operazioni sospette"},
    {"sosSEGNALAZIONE", "TIPO_SOS", "TipoSegnalazione_T", "SEGNALAZIONE", "Tipo segnalazione"},
    {"sosSEGNALAZIONE", "CODICE_SEGNALANTE", "CodiceSegnalante_T", "SEGNALAZIONE", "Codice segnalante"},
    {"sosSEGNALAZIONE", "CATEGORIA_SOS", "CategoriaSegnalazione_T", "SEGNALAZIONE", "Categoria Segnalazione"},
    {"sosSEGNALAZIONE", "ORIGINE_SOS", "OrigineSegnalazione_T", "SEGNALAZIONE", "Origine segnalazione"},
    {"sosSEGNALAZIONE", "DATA_PROTO_CAD", "Provvedimento_T", "SEGNALAZIONE", "Provvedimento"},
    {"sosSEGNALAZIONE", "IMPORTO_TOT_OP_SOSP", "Importo_T", "SEGNALAZIONE", "Importo operazioni sospette"},
    {"sosSEGNALAZIONE", "PROT_SOSTITUITA", "Protocollo_T", "SEGNALAZIONE", "Numero protocollo"},
    {"sosSEGNALAZIONE", "MOTIVO_SOSTITUTIVA", "Motivo_T", "SEGNALAZIONE", "Motivo sostituzione"},
    {"sosSOGGETTO", "PROG_SOGGETTO", "Progressivo_T1", "SOGGETTO", "Progressivo"},
    {"sosSOGGETTO", "CODICE_FISCALE", "CodiceFiscale_T", "SOGGETTO", "Codice fiscale"},
    {"sosSOGGETTO", "PROV_ISCR_REA", "ProvinciaREA_T", "SOGGETTO", "Provincia REA"},
    {"sosSOGGETTO", "NUMERO_REA", "NumeroREA_T", "SOGGETTO", "Numero REA"},
    {"sosSOGGETTO", "CODICE_CENSITO", "CodiceCensito_T", "SOGGETTO", "Codice censito"},
    {"sosSOGGETTO", "NATURA_GIURIDICA", "NaturaGiuridica_T", "SOGGETTO", "Natura Giuridica"},
    {"sosSOGGETTO", "LISTA_TERR", "PresenzaListe_T", "SOGGETTO", "Presenza in Liste"},
    {"sosSOGGETTO", "POS_COMMERCIALE", "PosizioneContrattuale_T", "SOGGETTO", "Posizione contrattuale"},
    {"sosSOGGETTO", "SITUAZ_CREDITIZIA", "SituazioneCreditizia_T", "SOGGETTO", "Situazione creditizia"},
    {"sosSOGGETTO", "PROC_PREGIUDIZ", "ProcedurePregiudizievoli_T", "SOGGETTO", "Procedure pregiudizievoli"},
    {"sosSOGGETTO", "SITUAZ_GIURIDICA", "SituazioneGiuridica_T", "SOGGETTO", "Situazione giuridica"},
    {"sosSOGGETTO", "RISCHIO_RICICL", "ProfiloRischio_T", "SOGGETTO", "Profilo di rischio"},
    {"sosSOGGETTO", "SGRP_ATTIVITA_EC", "AttivitaEconomica_T", "SOGGETTO", "Attività economica"},
    {"sosSOGGETTO", "CODICE_ATECO", "CodiceAteco_T", "SOGGETTO", "Codice Ateco"},
    {"sosSOGGETTO", "PF_COGNOME", "Cognome_T", "SOGGETTO PF", "Cognome"},
    {"sosSOGGETTO", "PF_NOME", "Nome_T", "SOGGETTO PF", "Nome"},
    {"sosSOGGETTO", "PF_DATANASCITA", "DataNascita_T", "SOGGETTO PF", "Data di nascita"},
    {"sosSOGGETTO", "PF_COMUNENASCITA", "ComuneNascita_T", "SOGGETTO PF", "Comune di nascita"},
    {"sosSOGGETTO", "PF_STATONASCITA", "StatoNascita_T", "SOGGETTO PF", "Stato di nascita"},
    {"sosSOGGETTO", "PF_SESSO", "Sesso_T", "SOGGETTO PF", "Sesso"},
    {"sosSOGGETTO", "PF_IND_DENOM", "Indirizzo_T", "SOGGETTO PF", "Indirizzo"},
    {"sosSOGGETTO", "PF_IND_NUMEROCIVICO", "Civico_T", "SOGGETTO PF", "Numero civico"},
    {"sosSOGGETTO", "PF_IND_CAP", "CAP_T", "SOGGETTO PF", "CAP"},
    {"sosSOGGETTO", "PF_IND_COMUNE", "Comune_T", "SOGGETTO PF", "Comune"},
    {"sosSOGGETTO", "PF_IND_STATO", "PaeseEstero_T", "SOGGETTO PF", "Paese Estero"},
    {"sosSOGGETTO", "PF_COND_LAV", "AttivitaSvolta_T", "SOGGETTO PF", "Attivita' Lavorativa Svolta"},
    {"sosSOGGETTO", "PF_IDENT_FORMALE", "Identificazione_T", "SOGGETTO PF", "Identificazione"},
    {"sosSOGGETTO", "PF_POLITIC_ESPOSTA", "Esposta_T", "SOGGETTO PF", "Persona politicamente esposta"},
    {"sosSOGGETTO", "PF_DOC_TIPO", "TipoDocumento_T", "SOGGETTO PF", "Tipo documento"},
    {"sosSOGGETTO", "PF_DOC_NUMERO", "NumeroDocumento_T", "SOGGETTO PF", "Numero documento"},
    {"sosSOGGETTO", "PF_DOC_DATA", "DataRilascio_T", "SOGGETTO PF", "Data rilascio"},
    {"sosSOGGETTO", "PF_DOC_AUTOR", "RilasciatoDa_T", "SOGGETTO PF", "Rilasciato da"},
    {"sosSOGGETTO", "NPF_DENOMINAZIONE", "Denominazione_T", "SOGGETTO NPF", "Denominazione"},
    {"sosSOGGETTO", "NPF_SIGLA", "Sigla_T", "SOGGETTO NPF", "Sigla"},
    {"sosSOGGETTO", "NPF_SPECIEGIUR", "SpecieGiuridica_T", "SOGGETTO NPF", "Specie Giuridica"},
    {"sosSOGGETTO", "NPF_PARTITAIVA", "PartitaIVA_T", "SOGGETTO NPF", "Partita IVA"},
    {"sosSOGGETTO", "NPF_DATACOSTIT", "DataCostituzione_T", "SOGGETTO NPF", "Data costituzione"},
    {"sosSOGGETTO", "NPF_SEDELEG_IND_DEN", "IndirizzoLegale_T", "SOGGETTO NPF", "Indirizzo sede legale"},
    {"sosSOGGETTO", "NPF_SEDELEG_IND_CIVICO", "CivicoLegale_T", "SOGGETTO NPF", "Numero civico sede legale"},
    {"sosSOGGETTO", "NPF_SEDELEG_IND_CAP", "CapLegale_T", "SOGGETTO NPF", "CAP"},
    {"sosSOGGETTO", "NPF_SEDELEG_IND_COMUNE", "ComuneLegale_T", "SOGGETTO NPF", "Comune"},
    {"sosSOGGETTO", "NPF_SEDELEG_IND_STATO", "PaeseEsteroLegale_T", "SOGGETTO NPF", "Paese Estero"},
    {"sosSOGGETTO", "NPF_SEDELEG_IND_CITTAEST", "CittaEsteraLegale_T", "SOGGETTO NPF", "Città estera sede legale"},
    {"sosSOGGETTO", "NPF_SEDEAMM_IND_DEN", "IndirizzoAmmin_T", "SOGGETTO NPF", "Indirizzo sede amministrativa"},
    {"sosSOGGETTO", "NPF_SEDEAMM_IND_CIVICO", "CivicoAmmin_T", "SOGGETTO NPF", "Numero civico sede amm."},
    {"sosSOGGETTO", "NPF_SEDEAMM_IND_CAP", "CapAmmin_T", "SOGGETTO NPF", "CAP"},
    {"sosSOGGETTO", "NPF_SEDEAMM_IND_COMUNE", "ComuneAmmin_T", "SOGGETTO NPF", "Comune"},
    {"sosSOGGETTO", "NPF_SEDEAMM_IND_STATO", "PaeseEsteroAmmin_T", "SOGGETTO NPF", "Paese Estero"},
    {"sosSOGGETTO", "NPF_SEDEAMM_IND_CITTAEST", "CittaEsteraAmmin_T", "SOGGETTO NPF", "Città estera sede amm."},
    {"sosSOGGETTO", "NPF_SEDELEG_CASAMADRE", "CasaMadre_T", "SOGGETTO NPF", "Sede legale casa madre"},
    {"sosSOGGETTI_SOGGETTI", "DESCRIZIONE", "Note_T0", "SOGGETTI SECONDARI", "Note del legame"},
    {"sosOPERAZIONE", "PROG_OPERAZIONE", "Progressivo_T3", "OPERAZIONE", "Progressivo"},
    {"sosOPERAZIONE", "NUMERO_OPERAZ", "NumeroOperazioni_T", "OPERAZIONE", "Numero operazioni"},
    {"sosOPERAZIONE", "TIPO_OPERAZIONE", "Tipologia_T", "OPERAZIONE", "Tipologia"},
    {"sosOPERAZIONE", "STATO_OPERAZ", "StatoOperazione_T", "OPERAZIONE", "Operazione eseguita"},
    {"sosOPERAZIONE", "OPER_SOSPETTA", "RitenutaSospetta_T", "OPERAZIONE", "Oper.ritenuta sospetta"},
    {"sosOPERAZIONE", "VERIFICA_CLIENTE", "EseguitaVerifica_T", "OPERAZIONE", "Eseguita verifica"},
    {"sosOPERAZIONE", "DATA_CONT_OPERAZ", "DataContabile_T", "OPERAZIONE", "Data contabile"},
    {"sosOPERAZIONE", "DATA_RICH_OPERAZ", "DataRichiesta_T", "OPERAZIONE", "Data richiesta"},
    {"sosOPERAZIONE", "DATA_CONT_PRIMA_C", "DataContabilePrima_T", "OPERAZIONE", "Prima data contabile"},
    {"sosOPERAZIONE", "DATA_CONT_ULTIMA_C", "DataContabileUltima_T", "OPERAZIONE", "Ultima data contabile"},
    {"sosOPERAZIONE", "DATA_RICH_PRIMA_C", "DataRichiestaPrima_T", "OPERAZIONE", "Prima data richiesta"},
    {"sosOPERAZIONE", "DATA_RICH_ULTIMA_C", "DataRichiestaUltima_T", "OPERAZIONE", "Ultima data richiesta"},
    {"sosOPERAZIONE", "COD_VALUTA", "Valuta_T", "OPERAZIONE", "Valuta"},
    {"sosOPERAZIONE", "SEGNO_OPERAZ", "Segno_T", "OPERAZIONE", "Segno"},
    {"sosOPERAZIONE", "IMPORTO_OPERAZ", "Totale_T", "OPERAZIONE", "Importo"},
    {"sosOPERAZIONE", "COMUNE_RICH", "ComuneRichiesta_T", "OPERAZIONE, luogo della richiesta", "Comune"},
    {"sosOPERAZIONE", "STATO_RICH", "PaeseEsteroRichiesta_T", "OPERAZIONE, luogo della richiesta", "Paese Estero"},
    {"sosOPERAZIONE", "COMUNE_ESEC", "ComuneEsecuzione_T", "OPERAZIONE, luogo dell'esecuzione", "Comune"},
    {"sosOPERAZIONE", "STATO_ESEC", "PaeseEsteroEsecuzione_T", "OPERAZIONE, luogo dell'esecuzione", "Paese Estero"},
    {"sosRAPPORTO", "PROG_RAPPORTO", "Progressivo_T4", "RAPPORTO", "Progressivo"},
    {"sosRAPPORTO", "CAT_RAPPORTO", "CategoriaRapporto_T", "RAPPORTO", "Categoria rapporto"},
    {"sosRAPPORTO", "DESCRIZIONE", "Note_T1", "RAPPORTO", "Note della categoria del rapporto"},
    {"sosRAPPORTO", "RAPP_PRESSO_SEGN", "Segnalante_T", "RAPPORTO", "Rapporto c/o segnalante"},
    {"sosRAPPORTO", "NUMERO_RAPPORTO", "NumeroRapporto_T", "RAPPORTO", "Numero rapporto"},
    {"sosRAPPORTO", "COND_PARTICOLARI", "CondizioniParticolari_T", "RAPPORTO", "Condizioni particolari"},
    {"sosRAPPORTO", "STATO_RAPPORTO", "StatoRapporto_T", "RAPPORTO", "Stato rapporto"},
    {"sosRAPPORTO", "DATA_ACCENSIONE", "DataAccensione_T", "RAPPORTO", "Data accensione"},
    {"sosRAPPORTO", "DATA_ESTINZIONE", "DataEstinzione_T", "RAPPORTO", "Data estinzione"},
    {"sosNOTA", "PROG_NOTA", "Progressivo_T6", "NOTE", "Progressivo"},
    {"sosNOTA", "TIPO_NOTA", "Tipo_T", "NOTE", "Tipo nota"},
    {"sosOPERAZIONE_SOGGETTO", "TIPO_LEGAME_OPER_SOGG", "LegameOperazione_T", "OPERAZIONE", "Legame Operazione / Soggetto"},
    {"sosOPERAZIONE_SOGGETTO", "DESCRIZIONE", "Note_T0", "OPERAZIONE", "Note del legame"},
    {"sosRAPPORTO_SOGGETTO", "TIPO_LEGAME_RAPP_SOGG", "LegameRapporto_T", "RAPPORTO", "Legame Rapporto/Soggetto"},
    {"sosRAPPORTO_SOGGETTO", "DESCRIZIONE", "Note_T0", "RAPPORTO", "Note del legame"},
    {"sosNOTA", "TESTO_NOTA", nullptr, "NOTE", "Testo Nota"},
};

// What the character at i is, for the operator.
QString carattere(const QString &text, qsizetype i)
{
    const char16_t u = text.at(i).unicode();
    const QString code = QStringLiteral("U+%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    if (u < 0x20)
        return QStringLiteral("il carattere di controllo %1").arg(code);
    if (text.at(i).isSurrogate())
        return QStringLiteral("un carattere incompleto (%1)").arg(code);
    return QStringLiteral("il codice %1, che non è un carattere").arg(code);
}

} // namespace

namespace CampiSegnalazione {

QString didascalia(const QString &tabella, const QString &colonna)
{
    for (const Campo &campo : kCampi)
        if (tabella.compare(QLatin1String(campo.tabella), Qt::CaseInsensitive) == 0
            && colonna.compare(QLatin1String(campo.colonna), Qt::CaseInsensitive) == 0)
            return QStringLiteral("«%1» (%2)").arg(QString::fromUtf8(campo.didascalia), QString::fromUtf8(campo.pagina));
    return QStringLiteral("«%1»").arg(colonna);
}

QList<QPair<const char *, QString>> colonne(const QString &tabella)
{
    QList<QPair<const char *, QString>> bound;
    for (const Campo &campo : kCampi)
        if (campo.casella && tabella.compare(QLatin1String(campo.tabella), Qt::CaseInsensitive) == 0)
            bound.append({campo.colonna, QString::fromLatin1(campo.casella)});
    return bound;
}

QString carattereNonAmmesso(const QString &tabella, const QString &colonna, const QString &valore)
{
    const qsizetype i = XmlDocument::firstUnheld(valore);
    if (i < 0)
        return QString();
    return QStringLiteral("Il campo %1 contiene %2: la segnalazione non può contenerlo.")
        .arg(didascalia(tabella, colonna), carattere(valore, i));
}

} // namespace CampiSegnalazione
