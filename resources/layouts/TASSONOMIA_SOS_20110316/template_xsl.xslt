<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
  xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:xbrldi="http://xbrl.org/2006/xbrldi"
  xmlns:p-SOS="http://www.kestrova.example/tassonomia/sos/20110316/p-SOS" xmlns:p-common="http://www.kestrova.example/tassonomia/sos/20110316/p-common" exclude-result-prefixes="xbrli xbrldi p-SOS p-common">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <!-- The facts of one context, found through the key: a block reads only its own facts, so that
       the rendering grows with the report instead of with its square. -->
  <xsl:key name="fatti" match="/xbrli:xbrl/*[@contextRef]" use="@contextRef"/>
  <!-- Each repeatable section is an anchor whose third child is the model block of one part of the report. -->
  <xsl:template match="/">
    <xsl:variable name="segnalazione" select="key('fatti', 'CTX_F_SOS_SEGNALAZIONE')"/>
    <html>
      <head>
        <title>Segnalazione di operazione sospetta</title>
        <style>body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; } h2 { font-size: 12pt; border-bottom: 1px solid #004E98; }
          h3 { font-size: 10pt; } td.etichetta { color: #444444; width: 40%; } table { width: 100%; border-collapse: collapse; }</style>
      </head>
      <body>
        <table>
          <tr><td><xsl:text>SEGNALAZIONE DI OPERAZIONE SOSPETTA</xsl:text></td></tr>
          <tr><td><xsl:text>Segnalazione n. %IDSEGNALAZIONE% del %ANNOSEGNALAZIONE%</xsl:text></td></tr>
        </table>
        <table>
          <tr><td class="etichetta">Anno</td><td><xsl:text>%IDSOS_ANNO%</xsl:text></td></tr>
          <tr><td class="etichetta">Numero</td><td><xsl:text>%IDSOS_PROG%</xsl:text></td></tr>
          <tr><td class="etichetta">Modalita inoltro</td><td><xsl:text>%IDSOS_MOD_INOLTRO%</xsl:text></td></tr>
          <tr><td class="etichetta">Prodotta il</td><td><xsl:value-of select="/xbrli:xbrl/p-common:TIMEPROD"/></td></tr>
          <tr><td class="etichetta">Idsos prog</td><td><xsl:value-of select="$segnalazione[self::p-SOS:IDSOS_PROG]"/></td></tr>
          <tr><td class="etichetta">Idsos anno</td><td><xsl:value-of select="$segnalazione[self::p-SOS:IDSOS_ANNO]"/></td></tr>
          <tr><td class="etichetta">Idsos mod inoltro</td><td><xsl:value-of select="$segnalazione[self::p-SOS:IDSOS_MOD_INOLTRO]"/></td></tr>
          <tr><td class="etichetta">Richiesta sosp</td><td><xsl:value-of select="$segnalazione[self::p-SOS:RICHIESTA_SOSP_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Rischio</td><td><xsl:value-of select="$segnalazione[self::p-SOS:RISCHIO_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Numero tot op sosp</td><td><xsl:value-of select="$segnalazione[self::p-SOS:NUMERO_TOT_OP_SOSP_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Tipo sos</td><td><xsl:value-of select="$segnalazione[self::p-SOS:TIPO_SOS_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Codice segnalante</td><td><xsl:value-of select="$segnalazione[self::p-SOS:CODICE_SEGNALANTE_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Categoria sos</td><td><xsl:value-of select="$segnalazione[self::p-SOS:CATEGORIA_SOS_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Origine sos</td><td><xsl:value-of select="$segnalazione[self::p-SOS:ORIGINE_SOS_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Data proto cad</td><td><xsl:value-of select="$segnalazione[self::p-SOS:DATA_PROTO_CAD_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Importo tot op sosp</td><td><xsl:value-of select="$segnalazione[self::p-SOS:IMPORTO_TOT_OP_SOSP_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Prot sostituita</td><td><xsl:value-of select="$segnalazione[self::p-SOS:PROT_SOSTITUITA_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Motivo sostitutiva</td><td><xsl:value-of select="$segnalazione[self::p-SOS:MOTIVO_SOSTITUTIVA_SOS_SEGNALAZIONE]"/></td></tr>
          <tr><td class="etichetta">Protocollo cad</td><td><xsl:value-of select="$segnalazione[self::p-SOS:protocollo_cad_SOS_SEGNALAZIONE]"/></td></tr>
        </table>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_SOGGETTO'"/></xsl:attribute>
          <h2>SOGGETTI</h2>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_SOGGETTO')"/>
            <h3><xsl:text>Soggetto n. %PROG_SOGGETTO%</xsl:text></h3>
            <table>
              <tr><td class="etichetta">Prog soggetto</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Soggettoprimario</td><td><xsl:value-of select="$fatti[self::p-SOS:soggettoprimario_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Originesoggetto</td><td><xsl:value-of select="$fatti[self::p-SOS:originesoggetto_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Codice fiscale</td><td><xsl:value-of select="$fatti[self::p-SOS:CODICE_FISCALE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Prov iscr rea</td><td><xsl:value-of select="$fatti[self::p-SOS:PROV_ISCR_REA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Numero rea</td><td><xsl:value-of select="$fatti[self::p-SOS:NUMERO_REA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Codice censito</td><td><xsl:value-of select="$fatti[self::p-SOS:CODICE_CENSITO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Natura giuridica</td><td><xsl:value-of select="$fatti[self::p-SOS:NATURA_GIURIDICA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Lista terr</td><td><xsl:value-of select="$fatti[self::p-SOS:LISTA_TERR_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pos commerciale</td><td><xsl:value-of select="$fatti[self::p-SOS:POS_COMMERCIALE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Situaz creditizia</td><td><xsl:value-of select="$fatti[self::p-SOS:SITUAZ_CREDITIZIA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Proc pregiudiz</td><td><xsl:value-of select="$fatti[self::p-SOS:PROC_PREGIUDIZ_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Situaz giuridica</td><td><xsl:value-of select="$fatti[self::p-SOS:SITUAZ_GIURIDICA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Rischio ricicl</td><td><xsl:value-of select="$fatti[self::p-SOS:RISCHIO_RICICL_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Sgrp attivita ec</td><td><xsl:value-of select="$fatti[self::p-SOS:SGRP_ATTIVITA_EC_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Codice ateco</td><td><xsl:value-of select="$fatti[self::p-SOS:CODICE_ATECO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf cognome</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_COGNOME_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf nome</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_NOME_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf datanascita</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_DATANASCITA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf comunenascita</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_COMUNENASCITA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf statonascita</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_STATONASCITA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf sesso</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_SESSO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf ind denom</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_IND_DENOM_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf ind numerocivico</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_IND_NUMEROCIVICO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf ind cap</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_IND_CAP_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf ind comune</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_IND_COMUNE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf ind stato</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_IND_STATO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf cond lav</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_COND_LAV_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf ident formale</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_IDENT_FORMALE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf politic esposta</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_POLITIC_ESPOSTA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf doc tipo</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_DOC_TIPO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf doc numero</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_DOC_NUMERO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf doc data</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_DOC_DATA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Pf doc autor</td><td><xsl:value-of select="$fatti[self::p-SOS:PF_DOC_AUTOR_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf denominazione</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_DENOMINAZIONE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sigla</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SIGLA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf speciegiur</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SPECIEGIUR_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf partitaiva</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_PARTITAIVA_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf datacostit</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_DATACOSTIT_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeleg ind den</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDELEG_IND_DEN_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeleg ind civico</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDELEG_IND_CIVICO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeleg ind cap</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDELEG_IND_CAP_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeleg ind comune</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDELEG_IND_COMUNE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeleg ind stato</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDELEG_IND_STATO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeleg ind cittaest</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDELEG_IND_CITTAEST_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeleg casamadre</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDELEG_CASAMADRE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeamm ind den</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_DEN_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeamm ind civico</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_CIVICO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeamm ind cap</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_CAP_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeamm ind comune</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_COMUNE_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeamm ind stato</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_STATO_SOS_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Npf sedeamm ind cittaest</td><td><xsl:value-of select="$fatti[self::p-SOS:NPF_SEDEAMM_IND_CITTAEST_SOS_SOGGETTO]"/></td></tr>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_LEGAME_SOGG_SOGG'"/></xsl:attribute>
          <h2>LEGAMI TRA SOGGETTI</h2>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_LEGAME_SOGG_SOGG')"/>
            <h3><xsl:text>Legame tra il soggetto %PROG_SOGG_PRIM% e il soggetto %PROG_SOGG_SEC%</xsl:text></h3>
            <table>
              <tr><td class="etichetta">Prog sogg prim</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_SOGG_PRIM]"/></td></tr>
              <tr><td class="etichetta">Prog sogg sec</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_SOGG_SEC]"/></td></tr>
              <tr><td class="etichetta">Tipo legame sogg sogg</td><td><xsl:value-of select="$fatti[self::p-SOS:TIPO_LEGAME_SOGG_SOGG_SOS_LEGAME_SOGG_SOGG]"/></td></tr>
              <tr><td class="etichetta">Descrizione</td><td><xsl:value-of select="$fatti[self::p-SOS:DESCRIZIONE_SOS_LEGAME_SOGG_SOGG]"/></td></tr>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_OPERAZIONE'"/></xsl:attribute>
          <h2>OPERAZIONI</h2>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_OPERAZIONE')"/>
            <h3><xsl:text>Operazione n. %PROG_OPERAZIONE%</xsl:text></h3>
            <table>
              <tr><td class="etichetta">Prog operazione</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Numero operaz</td><td><xsl:value-of select="$fatti[self::p-SOS:NUMERO_OPERAZ_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Tipo operazione</td><td><xsl:value-of select="$fatti[self::p-SOS:TIPO_OPERAZIONE_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Stato operaz</td><td><xsl:value-of select="$fatti[self::p-SOS:STATO_OPERAZ_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Oper sospetta</td><td><xsl:value-of select="$fatti[self::p-SOS:OPER_SOSPETTA_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Verifica cliente</td><td><xsl:value-of select="$fatti[self::p-SOS:VERIFICA_CLIENTE_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Data cont operaz</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_CONT_OPERAZ_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Data rich operaz</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_RICH_OPERAZ_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Data cont prima c</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_CONT_PRIMA_C_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Data cont ultima c</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_CONT_ULTIMA_C_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Data rich prima c</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_RICH_PRIMA_C_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Data rich ultima c</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_RICH_ULTIMA_C_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Cod valuta</td><td><xsl:value-of select="$fatti[self::p-SOS:COD_VALUTA_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Segno operaz</td><td><xsl:value-of select="$fatti[self::p-SOS:SEGNO_OPERAZ_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Importo operaz</td><td><xsl:value-of select="$fatti[self::p-SOS:IMPORTO_OPERAZ_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Comune rich</td><td><xsl:value-of select="$fatti[self::p-SOS:COMUNE_RICH_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Comune esec</td><td><xsl:value-of select="$fatti[self::p-SOS:COMUNE_ESEC_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Stato rich</td><td><xsl:value-of select="$fatti[self::p-SOS:STATO_RICH_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Stato esec</td><td><xsl:value-of select="$fatti[self::p-SOS:STATO_ESEC_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Bonifico importo cont</td><td><xsl:value-of select="$fatti[self::p-SOS:bonifico_importo_cont_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Titolo importo cont</td><td><xsl:value-of select="$fatti[self::p-SOS:titolo_importo_cont_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Bonifico causale</td><td><xsl:value-of select="$fatti[self::p-SOS:bonifico_causale_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll codfisc</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_codfisc_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll cognome</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_cognome_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll denomin</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_denomin_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll ind cap</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_ind_cap_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll ind comune</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_ind_comune_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll ind denom</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_ind_denom_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll ind numcivico</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_ind_numcivico_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll ind stato</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_ind_stato_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll iscr albo</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_iscr_albo_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll nat giur</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_nat_giur_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll nome</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_nome_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Coll tipo</td><td><xsl:value-of select="$fatti[self::p-SOS:coll_tipo_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Titolo numero</td><td><xsl:value-of select="$fatti[self::p-SOS:titolo_numero_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Titolo tipo</td><td><xsl:value-of select="$fatti[self::p-SOS:titolo_tipo_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Trasf moneytr comuneit</td><td><xsl:value-of select="$fatti[self::p-SOS:trasf_moneytr_comuneit_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Trasf moneytr desc loc</td><td><xsl:value-of select="$fatti[self::p-SOS:trasf_moneytr_desc_loc_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Trasf moneytr statoest</td><td><xsl:value-of select="$fatti[self::p-SOS:trasf_moneytr_statoest_SOS_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Ul bancaria cab</td><td><xsl:value-of select="$fatti[self::p-SOS:ul_bancaria_cab_SOS_OPERAZIONE]"/></td></tr>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_LEGAME_OPER_SOGG'"/></xsl:attribute>
          <h2>LEGAMI TRA OPERAZIONI E SOGGETTI</h2>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_LEGAME_OPER_SOGG')"/>
            <h3><xsl:text>Operazione %PROG_OPERAZIONE% - soggetto %PROG_SOGGETTO%</xsl:text></h3>
            <table>
              <tr><td class="etichetta">Prog operazione</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_OPERAZIONE]"/></td></tr>
              <tr><td class="etichetta">Prog soggetto</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Tipo legame oper sogg</td><td><xsl:value-of select="$fatti[self::p-SOS:TIPO_LEGAME_OPER_SOGG_SOS_LEGAME_OPER_SOGG]"/></td></tr>
              <tr><td class="etichetta">Descrizione</td><td><xsl:value-of select="$fatti[self::p-SOS:DESCRIZIONE_SOS_LEGAME_OPER_SOGG]"/></td></tr>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_RAPPORTO'"/></xsl:attribute>
          <h2>RAPPORTI</h2>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_RAPPORTO')"/>
            <h3><xsl:text>Rapporto n. %PROG_RAPPORTO%</xsl:text></h3>
            <table>
              <tr><td class="etichetta">Prog rapporto</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Cat rapporto</td><td><xsl:value-of select="$fatti[self::p-SOS:CAT_RAPPORTO_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Descrizione</td><td><xsl:value-of select="$fatti[self::p-SOS:DESCRIZIONE_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Rapp presso segn</td><td><xsl:value-of select="$fatti[self::p-SOS:RAPP_PRESSO_SEGN_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Numero rapporto</td><td><xsl:value-of select="$fatti[self::p-SOS:NUMERO_RAPPORTO_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Cond particolari</td><td><xsl:value-of select="$fatti[self::p-SOS:COND_PARTICOLARI_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Stato rapporto</td><td><xsl:value-of select="$fatti[self::p-SOS:STATO_RAPPORTO_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Data accensione</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_ACCENSIONE_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Data estinzione</td><td><xsl:value-of select="$fatti[self::p-SOS:DATA_ESTINZIONE_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Bic</td><td><xsl:value-of select="$fatti[self::p-SOS:bic_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Codice int contr</td><td><xsl:value-of select="$fatti[self::p-SOS:codice_int_contr_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Comune int</td><td><xsl:value-of select="$fatti[self::p-SOS:comune_int_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Denominazione int</td><td><xsl:value-of select="$fatti[self::p-SOS:denominazione_int_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Filiale</td><td><xsl:value-of select="$fatti[self::p-SOS:filiale_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Iban</td><td><xsl:value-of select="$fatti[self::p-SOS:iban_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Stato est int</td><td><xsl:value-of select="$fatti[self::p-SOS:stato_est_int_SOS_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Tipo int</td><td><xsl:value-of select="$fatti[self::p-SOS:tipo_int_SOS_RAPPORTO]"/></td></tr>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_LEGAME_RAPP_SOGG'"/></xsl:attribute>
          <h2>LEGAMI TRA RAPPORTI E SOGGETTI</h2>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_LEGAME_RAPP_SOGG')"/>
            <h3><xsl:text>Rapporto %PROG_RAPPORTO% - soggetto %PROG_SOGGETTO%</xsl:text></h3>
            <table>
              <tr><td class="etichetta">Prog rapporto</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_RAPPORTO]"/></td></tr>
              <tr><td class="etichetta">Prog soggetto</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_SOGGETTO]"/></td></tr>
              <tr><td class="etichetta">Tipo legame rapp sogg</td><td><xsl:value-of select="$fatti[self::p-SOS:TIPO_LEGAME_RAPP_SOGG_SOS_LEGAME_RAPP_SOGG]"/></td></tr>
              <tr><td class="etichetta">Descrizione</td><td><xsl:value-of select="$fatti[self::p-SOS:DESCRIZIONE_SOS_LEGAME_RAPP_SOGG]"/></td></tr>
            </table>
          </div>
        </a>
        <a>
          <xsl:attribute name="name"><xsl:value-of select="'CTX_F_SOS_NOTA'"/></xsl:attribute>
          <h2>NOTE</h2>
          <div class="blocco">
            <xsl:variable name="fatti" select="key('fatti', 'CTX_F_SOS_NOTA')"/>
            <h3><xsl:text>Nota %NOTA%</xsl:text></h3>
            <table>
              <tr><td class="etichetta">Prog nota</td><td><xsl:value-of select="$fatti[self::p-SOS:PROG_NOTA]"/></td></tr>
              <tr><td class="etichetta">Tipo nota</td><td><xsl:value-of select="$fatti[self::p-SOS:TIPO_NOTA_SOS_NOTA]"/></td></tr>
              <tr><td class="etichetta">Testo nota</td><td><xsl:value-of select="$fatti[self::p-SOS:TESTO_NOTA_SOS_NOTA]"/></td></tr>
            </table>
          </div>
        </a>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
