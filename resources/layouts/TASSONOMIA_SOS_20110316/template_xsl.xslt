<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
  xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:xbrldi="http://xbrl.org/2006/xbrldi"
  xmlns:p-SOS="http://www.kestrova.example/tassonomia/sos/20110316/p-SOS" xmlns:p-common="http://www.kestrova.example/tassonomia/sos/20110316/p-common" exclude-result-prefixes="xbrli xbrldi p-SOS p-common">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:decimal-format name="it" decimal-separator="," grouping-separator="."/>
  <!-- The facts of one context, found through the key: a block reads only its own facts, so that
       the rendering grows with the report instead of with its square. -->
  <xsl:key name="fatti" match="/xbrli:xbrl/*[@contextRef]" use="@contextRef"/>
  <!-- Each repeatable section is an anchor whose second child is the model block of one part of the report.
       The section's heading is inside the block and shows in the first one only (no earlier fact of its
       kind, found at one step back): the block's own break avoidance keeps it with what it heads, as the
       converter ignores a heading's break-after. -->
  <xsl:template match="/">
    <xsl:variable name="segnalazione" select="key('fatti', 'CTX_F_SOS_SEGNALAZIONE')"/>
    <html>
      <head>
        <title>Segnalazione di operazione sospetta</title>
        <style>body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; }
          table.titolo td { font-size: 13pt; font-weight: bold; color: #004E98; }
          h2 { font-size: 12pt; color: #004E98; border-bottom: 1px solid #004E98; margin-top: 18pt; break-after: avoid; page-break-after: avoid; }
          h3 { font-size: 10pt; margin: 10pt 0 4pt 0; break-after: avoid; page-break-after: avoid; }
          a { display: block; } table { width: 100%; border-collapse: collapse; } tr { page-break-inside: avoid; }
          td { font-size: 10pt; padding: 1pt 4pt; vertical-align: top; } td.etichetta { color: #444444; width: 40%; }
          div.blocco { page-break-inside: avoid; } div.testo { white-space: pre-wrap; margin: 0 4pt; }</style>
      </head>
      <body>
        <table class="titolo">
          <tr><td><xsl:text>Segnalazione di operazione sospetta</xsl:text></td></tr>
          <tr><td><xsl:text>Segnalazione n. %IDSEGNALAZIONE% del %ANNOSEGNALAZIONE%</xsl:text></td></tr>
        </table>
        <h2>Dati della segnalazione</h2>
        <table>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:IDSOS_MOD_INOLTRO]" mode="riga"><xsl:with-param name="etichetta">Modalità inoltro</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:TIPO_SOS_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Tipo segnalazione</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:RICHIESTA_SOSP_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Richiesta di sospensione</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:NUMERO_TOT_OP_SOSP_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Numero operazioni sospette</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:IMPORTO_TOT_OP_SOSP_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Importo operazioni sospette</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:RISCHIO_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Valutazione del rischio</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:CODICE_SEGNALANTE_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Codice segnalante</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:CATEGORIA_SOS_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Categoria segnalazione</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:ORIGINE_SOS_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Origine segnalazione</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:DATA_PROTO_CAD_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Provvedimento</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:protocollo_cad_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Protocollo del provvedimento</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:PROT_SOSTITUITA_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Protocollo della segnalazione sostituita</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="$segnalazione[self::p-SOS:MOTIVO_SOSTITUTIVA_SOS_SEGNALAZIONE]" mode="riga"><xsl:with-param name="etichetta">Motivo sostituzione</xsl:with-param></xsl:apply-templates>
          <xsl:apply-templates select="/xbrli:xbrl/p-common:TIMEPROD" mode="riga"><xsl:with-param name="etichetta">Data di produzione</xsl:with-param></xsl:apply-templates>
        </table>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_SOGGETTO'"/></xsl:attribute>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_SOGGETTO')"/>
            <xsl:if test="$fatti[self::p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO] and not($fatti[self::p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO]/preceding-sibling::p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO[1])"><h2>Soggetti</h2></xsl:if>
            <xsl:variable name="natura" select="translate(normalize-space($fatti[self::p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO]), 'fnp', 'FNP')"/>
            <h3>Soggetto n. %PROG_SOGGETTO%<xsl:if test="$fatti[self::p-SOS:soggettoprimario_SOS_SOGGETTO] = '1'"> (soggetto principale)</xsl:if></h3>
            <table>
              <xsl:apply-templates select="$fatti[self::p-SOS:originesoggetto_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Codice del cliente di provenienza</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:CODICE_FISCALE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Codice fiscale</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Natura giuridica</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:NUMERO_REA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Numero REA</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:PROV_ISCR_REA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Provincia REA</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:CODICE_CENSITO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Codice censito</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:LISTA_TERR_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Presenza in liste</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:POS_COMMERCIALE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Posizione contrattuale</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:SITUAZ_CREDITIZIA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Situazione creditizia</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:PROC_PREGIUDIZ_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Procedure pregiudizievoli</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:SITUAZ_GIURIDICA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Situazione giuridica</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:RISCHIO_RICICL_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Profilo di rischio</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:SGRP_ATTIVITA_EC_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Attività economica</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:CODICE_ATECO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Codice Ateco</xsl:with-param></xsl:apply-templates>
              <xsl:if test="$natura != 'NPF'">
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_COGNOME_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Cognome</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_NOME_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Nome</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_DATANASCITA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Data di nascita</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_SESSO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Sesso</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_COMUNENASCITA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Comune di nascita</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_STATONASCITA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Stato di nascita</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_IND_DENOM_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Indirizzo</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_IND_NUMEROCIVICO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Numero civico</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_IND_CAP_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">CAP</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_IND_COMUNE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Comune</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_IND_STATO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Paese estero</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_COND_LAV_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Attività lavorativa svolta</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_IDENT_FORMALE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Identificazione</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_POLITIC_ESPOSTA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Persona politicamente esposta</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_DOC_TIPO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Tipo documento</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_DOC_NUMERO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Numero documento</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_DOC_DATA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Data rilascio</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:PF_DOC_AUTOR_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Rilasciato da</xsl:with-param></xsl:apply-templates>
              </xsl:if>
              <xsl:if test="$natura != 'PF'">
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_DENOMINAZIONE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Denominazione</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SIGLA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Sigla</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SPECIEGIUR_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Specie giuridica</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_PARTITAIVA_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Partita IVA</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_DATACOSTIT_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Data costituzione</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDELEG_IND_DEN_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Indirizzo sede legale</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDELEG_IND_CIVICO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Numero civico sede legale</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDELEG_IND_CAP_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">CAP sede legale</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDELEG_IND_COMUNE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Comune sede legale</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDELEG_IND_STATO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Paese estero sede legale</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDELEG_IND_CITTAEST_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Città estera sede legale</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDELEG_CASAMADRE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Sede legale casa madre</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_DEN_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Indirizzo sede amministrativa</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_CIVICO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Numero civico sede amministrativa</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_CAP_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">CAP sede amministrativa</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_COMUNE_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Comune sede amministrativa</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_STATO_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Paese estero sede amministrativa</xsl:with-param></xsl:apply-templates>
                <xsl:apply-templates select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_CITTAEST_SOS_SOGGETTO]" mode="riga"><xsl:with-param name="etichetta">Città estera sede amministrativa</xsl:with-param></xsl:apply-templates>
              </xsl:if>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_LEGAME_SOGG_SOGG'"/></xsl:attribute>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_LEGAME_SOGG_SOGG')"/>
            <xsl:if test="$fatti[self::p-SOS:TIPO_LEGAME_SOGG_SOGG_SOS_LEGAME_SOGG_SOGG] and not($fatti[self::p-SOS:TIPO_LEGAME_SOGG_SOGG_SOS_LEGAME_SOGG_SOGG]/preceding-sibling::p-SOS:TIPO_LEGAME_SOGG_SOGG_SOS_LEGAME_SOGG_SOGG[1])"><h2>Legami tra soggetti</h2></xsl:if>
            <h3>Legame tra il soggetto %PROG_SOGG_PRIM% e il soggetto %PROG_SOGG_SEC%</h3>
            <table>
              <xsl:apply-templates select="$fatti[self::p-SOS:TIPO_LEGAME_SOGG_SOGG_SOS_LEGAME_SOGG_SOGG]" mode="riga"><xsl:with-param name="etichetta">Tipo di legame</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DESCRIZIONE_SOS_LEGAME_SOGG_SOGG]" mode="riga"><xsl:with-param name="etichetta">Note</xsl:with-param></xsl:apply-templates>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_OPERAZIONE'"/></xsl:attribute>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_OPERAZIONE')"/>
            <xsl:if test="$fatti[self::p-SOS:NUMERO_OPERAZ_SOS_OPERAZIONE] and not($fatti[self::p-SOS:NUMERO_OPERAZ_SOS_OPERAZIONE]/preceding-sibling::p-SOS:NUMERO_OPERAZ_SOS_OPERAZIONE[1])"><h2>Operazioni</h2></xsl:if>
            <h3>Operazione n. %PROG_OPERAZIONE%</h3>
            <table>
              <xsl:apply-templates select="$fatti[self::p-SOS:NUMERO_OPERAZ_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Numero operazioni</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:TIPO_OPERAZIONE_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Tipologia</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:STATO_OPERAZ_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Operazione eseguita</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:OPER_SOSPETTA_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Operazione ritenuta sospetta</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:VERIFICA_CLIENTE_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Eseguita verifica</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_CONT_OPERAZ_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Data contabile</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_RICH_OPERAZ_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Data richiesta</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_CONT_PRIMA_C_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Prima data contabile</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_CONT_ULTIMA_C_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Ultima data contabile</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_RICH_PRIMA_C_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Prima data richiesta</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_RICH_ULTIMA_C_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Ultima data richiesta</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:COD_VALUTA_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Valuta</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:SEGNO_OPERAZ_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Segno</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:IMPORTO_OPERAZ_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Importo</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:COMUNE_RICH_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Comune della richiesta</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:STATO_RICH_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Paese estero della richiesta</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:COMUNE_ESEC_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Comune dell'esecuzione</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:STATO_ESEC_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Paese estero dell'esecuzione</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:bonifico_causale_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Causale del bonifico</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:bonifico_importo_cont_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Importo in contanti del bonifico</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:titolo_tipo_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Tipo del titolo</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:titolo_numero_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Numero del titolo</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:titolo_importo_cont_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Importo in contanti del titolo</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_tipo_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Tipo della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_codfisc_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Codice fiscale della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_cognome_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Cognome della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_nome_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Nome della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_denomin_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Denominazione della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_nat_giur_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Natura giuridica della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_iscr_albo_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Iscrizione all'albo della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_ind_denom_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Indirizzo della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_ind_numcivico_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Numero civico della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_ind_cap_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">CAP della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_ind_comune_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Comune della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:coll_ind_stato_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Paese estero della controparte</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:trasf_moneytr_comuneit_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Comune italiano del trasferimento di denaro</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:trasf_moneytr_desc_loc_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Località del trasferimento di denaro</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:trasf_moneytr_statoest_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">Paese estero del trasferimento di denaro</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:ul_bancaria_cab_SOS_OPERAZIONE]" mode="riga"><xsl:with-param name="etichetta">CAB dello sportello bancario</xsl:with-param></xsl:apply-templates>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_LEGAME_OPER_SOGG'"/></xsl:attribute>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_LEGAME_OPER_SOGG')"/>
            <xsl:if test="$fatti[self::p-SOS:TIPO_LEGAME_OPER_SOGG_SOS_LEGAME_OPER_SOGG] and not($fatti[self::p-SOS:TIPO_LEGAME_OPER_SOGG_SOS_LEGAME_OPER_SOGG]/preceding-sibling::p-SOS:TIPO_LEGAME_OPER_SOGG_SOS_LEGAME_OPER_SOGG[1])"><h2>Legami tra operazioni e soggetti</h2></xsl:if>
            <h3>Operazione %PROG_OPERAZIONE% - soggetto %PROG_SOGGETTO%</h3>
            <table>
              <xsl:apply-templates select="$fatti[self::p-SOS:TIPO_LEGAME_OPER_SOGG_SOS_LEGAME_OPER_SOGG]" mode="riga"><xsl:with-param name="etichetta">Legame operazione / soggetto</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DESCRIZIONE_SOS_LEGAME_OPER_SOGG]" mode="riga"><xsl:with-param name="etichetta">Note</xsl:with-param></xsl:apply-templates>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_RAPPORTO'"/></xsl:attribute>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_RAPPORTO')"/>
            <xsl:if test="$fatti[self::p-SOS:CAT_RAPPORTO_SOS_RAPPORTO] and not($fatti[self::p-SOS:CAT_RAPPORTO_SOS_RAPPORTO]/preceding-sibling::p-SOS:CAT_RAPPORTO_SOS_RAPPORTO[1])"><h2>Rapporti</h2></xsl:if>
            <h3>Rapporto n. %PROG_RAPPORTO%</h3>
            <table>
              <xsl:apply-templates select="$fatti[self::p-SOS:NUMERO_RAPPORTO_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Numero rapporto</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:CAT_RAPPORTO_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Categoria rapporto</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:RAPP_PRESSO_SEGN_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Rapporto presso il segnalante</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:COND_PARTICOLARI_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Condizioni particolari</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:STATO_RAPPORTO_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Stato rapporto</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_ACCENSIONE_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Data accensione</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DATA_ESTINZIONE_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Data estinzione</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DESCRIZIONE_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Note</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:tipo_int_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Tipo dell'intermediario</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:denominazione_int_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Denominazione dell'intermediario</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:codice_int_contr_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Codice dell'intermediario</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:bic_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">BIC</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:iban_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">IBAN</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:filiale_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Filiale</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:comune_int_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Comune dell'intermediario</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:stato_est_int_SOS_RAPPORTO]" mode="riga"><xsl:with-param name="etichetta">Paese estero dell'intermediario</xsl:with-param></xsl:apply-templates>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_LEGAME_RAPP_SOGG'"/></xsl:attribute>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_LEGAME_RAPP_SOGG')"/>
            <xsl:if test="$fatti[self::p-SOS:TIPO_LEGAME_RAPP_SOGG_SOS_LEGAME_RAPP_SOGG] and not($fatti[self::p-SOS:TIPO_LEGAME_RAPP_SOGG_SOS_LEGAME_RAPP_SOGG]/preceding-sibling::p-SOS:TIPO_LEGAME_RAPP_SOGG_SOS_LEGAME_RAPP_SOGG[1])"><h2>Legami tra rapporti e soggetti</h2></xsl:if>
            <h3>Rapporto %PROG_RAPPORTO% - soggetto %PROG_SOGGETTO%</h3>
            <table>
              <xsl:apply-templates select="$fatti[self::p-SOS:TIPO_LEGAME_RAPP_SOGG_SOS_LEGAME_RAPP_SOGG]" mode="riga"><xsl:with-param name="etichetta">Legame rapporto / soggetto</xsl:with-param></xsl:apply-templates>
              <xsl:apply-templates select="$fatti[self::p-SOS:DESCRIZIONE_SOS_LEGAME_RAPP_SOGG]" mode="riga"><xsl:with-param name="etichetta">Note</xsl:with-param></xsl:apply-templates>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_NOTA'"/></xsl:attribute>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_NOTA')"/>
            <xsl:variable name="tipo" select="normalize-space($fatti[self::p-SOS:TIPO_NOTA_SOS_NOTA])"/>
            <xsl:if test="normalize-space($fatti[self::p-SOS:TESTO_NOTA_SOS_NOTA]) != ''">
              <xsl:if test="not($fatti[self::p-SOS:TESTO_NOTA_SOS_NOTA]/preceding-sibling::p-SOS:TESTO_NOTA_SOS_NOTA[normalize-space(.) != ''][1])"><h2>Note</h2></xsl:if>
              <h3><xsl:choose><xsl:when test="$tipo = '01'">Motivi del sospetto</xsl:when><xsl:when test="$tipo = '02'">Descrizione dell'operatività sospetta</xsl:when><xsl:otherwise>Nota n. %PROG_NOTA%<xsl:if test="$tipo != ''"> - tipo <xsl:value-of select="$tipo"/></xsl:if></xsl:otherwise></xsl:choose></h3>
              <div class="testo"><xsl:value-of select="$fatti[self::p-SOS:TESTO_NOTA_SOS_NOTA]"/></div>
            </xsl:if>
          </div>
        </a>
      </body>
    </html>
  </xsl:template>

  <!-- One line of a block: a fact left empty in the instance prints nothing. -->
  <xsl:template match="*" mode="riga">
    <xsl:param name="etichetta"/>
    <xsl:if test="normalize-space(.) != ''">
      <tr><td class="etichetta"><xsl:value-of select="$etichetta"/></td><td><xsl:apply-templates select="." mode="valore"/></td></tr>
    </xsl:if>
  </xsl:template>

  <!-- Fields whose blank is 0: a subject typed by hand, no census code, columns that the wizard never fills. -->
  <xsl:template match="p-SOS:originesoggetto_SOS_SOGGETTO[number(.) = 0] | p-SOS:CODICE_CENSITO_SOS_SOGGETTO[number(.) = 0] |
                       p-SOS:bonifico_importo_cont_SOS_OPERAZIONE[number(.) = 0] | p-SOS:titolo_importo_cont_SOS_OPERAZIONE[number(.) = 0]"
                mode="riga"/>

  <xsl:template match="*" mode="valore">
    <xsl:value-of select="."/>
  </xsl:template>

  <!-- Dates are written yyyymmdd, the production time as an ISO date and time. -->
  <xsl:template match="p-SOS:PF_DATANASCITA_SOS_SOGGETTO |
                       p-SOS:PF_DOC_DATA_SOS_SOGGETTO |
                       p-SOS:NPF_DATACOSTIT_SOS_SOGGETTO |
                       p-SOS:DATA_CONT_OPERAZ_SOS_OPERAZIONE |
                       p-SOS:DATA_RICH_OPERAZ_SOS_OPERAZIONE |
                       p-SOS:DATA_CONT_PRIMA_C_SOS_OPERAZIONE |
                       p-SOS:DATA_CONT_ULTIMA_C_SOS_OPERAZIONE |
                       p-SOS:DATA_RICH_PRIMA_C_SOS_OPERAZIONE |
                       p-SOS:DATA_RICH_ULTIMA_C_SOS_OPERAZIONE |
                       p-SOS:DATA_ACCENSIONE_SOS_RAPPORTO |
                       p-SOS:DATA_ESTINZIONE_SOS_RAPPORTO |
                       p-common:TIMEPROD" mode="valore">
    <xsl:variable name="v" select="normalize-space(.)"/>
    <xsl:choose>
      <xsl:when test="string-length($v) = 8 and translate($v, '0123456789', '') = ''">
        <xsl:value-of select="concat(substring($v, 7, 2), '/', substring($v, 5, 2), '/', substring($v, 1, 4))"/>
      </xsl:when>
      <xsl:when test="string-length($v) &gt;= 10 and substring($v, 5, 1) = '-' and substring($v, 8, 1) = '-'
                      and translate(concat(substring($v, 1, 4), substring($v, 6, 2), substring($v, 9, 2)), '0123456789', '') = ''">
        <xsl:value-of select="concat(substring($v, 9, 2), '/', substring($v, 6, 2), '/', substring($v, 1, 4))"/>
        <xsl:if test="string-length($v) &gt;= 16 and (substring($v, 11, 1) = 'T' or substring($v, 11, 1) = ' ')">
          <xsl:value-of select="concat(' ', substring($v, 12, 5))"/>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Amounts come with a decimal point and print the Italian way. -->
  <xsl:template match="*[@unitRef = 'EUR']" mode="valore">
    <xsl:choose>
      <xsl:when test="string(number(.)) != 'NaN'"><xsl:value-of select="format-number(number(.), '#.##0,00', 'it')"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="p-SOS:RICHIESTA_SOSP_SOS_SEGNALAZIONE |
                       p-SOS:PROC_PREGIUDIZ_SOS_SOGGETTO |
                       p-SOS:PF_IDENT_FORMALE_SOS_SOGGETTO |
                       p-SOS:PF_POLITIC_ESPOSTA_SOS_SOGGETTO |
                       p-SOS:STATO_OPERAZ_SOS_OPERAZIONE |
                       p-SOS:OPER_SOSPETTA_SOS_OPERAZIONE |
                       p-SOS:VERIFICA_CLIENTE_SOS_OPERAZIONE |
                       p-SOS:RAPP_PRESSO_SEGN_SOS_RAPPORTO" mode="valore">
    <xsl:choose>
      <xsl:when test="normalize-space(.) = 'SI'">Sì</xsl:when>
      <xsl:when test="normalize-space(.) = 'NO'">No</xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO" mode="valore">
    <xsl:variable name="v" select="translate(normalize-space(.), 'fnp', 'FNP')"/>
    <xsl:choose>
      <xsl:when test="$v = 'PF'">Persona fisica</xsl:when>
      <xsl:when test="$v = 'NPF'">Persona non fisica</xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="p-SOS:TIPO_SOS_SOS_SEGNALAZIONE" mode="valore">
    <xsl:choose>
      <xsl:when test="normalize-space(.) = 'O'">Originaria</xsl:when>
      <xsl:when test="normalize-space(.) = 'S'">Sostitutiva</xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="p-SOS:STATO_RAPPORTO_SOS_RAPPORTO" mode="valore">
    <xsl:choose>
      <xsl:when test="normalize-space(.) = 'E'">Estinto</xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
