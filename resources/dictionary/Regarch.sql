-- Archive database of a firm: the single electronic archive, the report
-- extensions, the suspicious-transaction reports and the ministry
-- communications, with their look-up tables. Dates are yyyymmdd texts.

-- Structure version of this database (KV_DB_VERSION of the build, seeded by the generator).
CREATE TABLE regarchVersione (
    Versione VARCHAR(8) COLLATE NOCASE
);

-- Identity of the database file (one GUID in braces per row).
CREATE TABLE regarchTableGUID (
    dbGUID VARCHAR(100) COLLATE NOCASE
);

-- Sex codes, idSesso equals the numeric value of CodiceRegarch.
CREATE TABLE regarchlckSesso (
    idSesso INTEGER PRIMARY KEY,
    Codice VARCHAR(1) COLLATE NOCASE,                  -- M or F, one blank for a legal person
    Descrizione VARCHAR(50) COLLATE NOCASE,
    CodiceRegarch VARCHAR(1) COLLATE NOCASE            -- 1, 2 or one blank
);

-- Identity-document kinds, codes 01 to 06 (one blank for none).
CREATE TABLE regarchlckDocumento (
    idDocumento INTEGER PRIMARY KEY,
    Codice VARCHAR(2) COLLATE NOCASE,
    Descrizione VARCHAR(100) COLLATE NOCASE
);

-- Identification kinds: A direct, B and following indirect, 0 none.
-- Ids below 3 need the document fields.
CREATE TABLE regarchlckIdentificazione (
    IDIdentificazione INTEGER PRIMARY KEY,
    Codice VARCHAR(2) COLLATE NOCASE,
    Descrizione VARCHAR(150) COLLATE NOCASE
);

-- Link codes between a client and the person the client acts for.
CREATE TABLE sgnlckTipoLegame (
    Codice VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,   -- numeric text, never 0
    Descrizione VARCHAR(100) COLLATE NOCASE
);

-- Anomaly indicators (motives of an older report).
CREATE TABLE sgnlckIndicatoriAnomalie (
    Codice VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descrizione TEXT COLLATE NOCASE
);

-- Infringements of the ministry communication.
CREATE TABLE meflckViolazioni (
    idViolazione INTEGER PRIMARY KEY,
    Descrizione TEXT COLLATE NOCASE,
    NORMA VARCHAR(10) COLLATE NOCASE                   -- 231_07 or 141_06
);

-- Addressees of the ministry communication.
CREATE TABLE meflckDestinatario (
    idDestinatario INTEGER PRIMARY KEY,
    Descrizione VARCHAR(255) COLLATE NOCASE
);

-- Archive copy of the firm record (one row per firm).
CREATE TABLE regarchStudio (
    idStudio INTEGER PRIMARY KEY AUTOINCREMENT,
    idCodice VARCHAR(11) COLLATE NOCASE,               -- Studio.IDStudio as text
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    Cognome VARCHAR(100) COLLATE NOCASE,
    Nome VARCHAR(100) COLLATE NOCASE,
    DescrizioneSoggetto VARCHAR(255) COLLATE NOCASE,
    SoggettoSegnalante VARCHAR(100) COLLATE NOCASE,
    DomicilioComune VARCHAR(150) COLLATE NOCASE,
    DomicilioIndirizzo VARCHAR(150) COLLATE NOCASE,
    DomicilioProvincia VARCHAR(2) COLLATE NOCASE,
    Fax VARCHAR(30) COLLATE NOCASE,
    Telefono VARCHAR(30) COLLATE NOCASE,
    idSesso INTEGER,
    Mail VARCHAR(150) COLLATE NOCASE,
    NascitaComune VARCHAR(150) COLLATE NOCASE,
    NascitaData VARCHAR(8) COLLATE NOCASE,
    NascitaProvincia VARCHAR(2) COLLATE NOCASE,
    NascitaStato VARCHAR(50) COLLATE NOCASE,
    NumeroIscrizioneAlbo VARCHAR(20) COLLATE NOCASE,
    PartitaIVA VARCHAR(11) COLLATE NOCASE,
    SiglaUtente VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX idx_regarchStudio_idCodice ON regarchStudio (idCodice);

-- Counters: Tabella 1 registrations per year, Tabella 2 older reports per firm and year.
CREATE TABLE regarchProgressivi (
    idProgressivi INTEGER PRIMARY KEY AUTOINCREMENT,
    Tabella INTEGER,
    Anno SMALLINT,
    Serie VARCHAR(10) COLLATE NOCASE,
    idStudioRegarch INTEGER,                           -- 0 for Tabella 1
    Progressivo INTEGER                                -- last number given
);
CREATE UNIQUE INDEX uq_regarchProgressivi_Tabella_Anno_idStudioRegarch ON regarchProgressivi (Tabella, Anno, idStudioRegarch);

-- Archive subjects, one row per version.
-- idStato: 0 new, 1 changed, 2 cancelled, 3 superseded, 4 data changed.
CREATE TABLE regarchSoggetti (
    idSoggetto INTEGER PRIMARY KEY AUTOINCREMENT,
    idCodice VARCHAR(11) COLLATE NOCASE,               -- working IDSoggetto as text
    idStato SMALLINT,
    idRettificato INTEGER,
    DataRettifica VARCHAR(8) COLLATE NOCASE,           -- 8 blanks on a first version
    Denominazione VARCHAR(70) COLLATE NOCASE,
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    AttivitaLavorativa VARCHAR(50) COLLATE NOCASE,
    AutoritaRilascioDocumento VARCHAR(30) COLLATE NOCASE,
    Cap VARCHAR(5) COLLATE NOCASE,
    Comune VARCHAR(50) COLLATE NOCASE,
    ComuneNascita VARCHAR(50) COLLATE NOCASE,
    DataIdentificazione VARCHAR(8) COLLATE NOCASE,
    DataDocumento VARCHAR(8) COLLATE NOCASE,
    DataNascita VARCHAR(8) COLLATE NOCASE,
    idDocumento VARCHAR(2) COLLATE NOCASE,             -- regarchlckDocumento.Codice
    idIdentificazione VARCHAR(2) COLLATE NOCASE,       -- regarchlckIdentificazione.Codice
    idSesso VARCHAR(1) COLLATE NOCASE,                 -- regarchlckSesso.CodiceRegarch
    idProfessionista VARCHAR(4) COLLATE NOCASE,
    idStudio VARCHAR(11) COLLATE NOCASE,
    Indirizzo VARCHAR(35) COLLATE NOCASE,
    NumeroDocumento VARCHAR(15) COLLATE NOCASE,
    PaeseEstero VARCHAR(50) COLLATE NOCASE,
    Provincia VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX idx_regarchSoggetti_idCodice_idStato ON regarchSoggetti (idCodice, idStato);
CREATE INDEX idx_regarchSoggetti_CodiceFiscale_idStato ON regarchSoggetti (CodiceFiscale, idStato);
CREATE INDEX idx_regarchSoggetti_DataRettifica ON regarchSoggetti (DataRettifica);

-- Archive registrations, one row per person of a registered service.
-- Rows are never deleted, idStato as in regarchSoggetti.
CREATE TABLE regarchPrestazioni (
    idPrestazione INTEGER PRIMARY KEY AUTOINCREMENT,
    idProgressivo VARCHAR(20) COLLATE NOCASE,          -- Serie + number 000000
    Data VARCHAR(8) COLLATE NOCASE,
    DataFinePrestazione VARCHAR(8) COLLATE NOCASE,
    DataRettifica VARCHAR(8) COLLATE NOCASE,           -- 8 blanks on a new registration
    Descrizione VARCHAR(50) COLLATE NOCASE,
    Divisa VARCHAR(3) COLLATE NOCASE,                  -- lckValute.Sigla
    idCliente VARCHAR(11) COLLATE NOCASE,
    idSoggetto VARCHAR(11) COLLATE NOCASE,
    idFrazione SMALLINT,
    idProfessionista VARCHAR(4) COLLATE NOCASE,
    idRettificato INTEGER,
    idStato SMALLINT,
    idStudio VARCHAR(11) COLLATE NOCASE,
    Importo DOUBLE,
    TipoRegistrazione SMALLINT,                        -- 0 normal, 1 split, 2 multiple
    CodiceLegame VARCHAR(10) COLLATE NOCASE,           -- sgnlckTipoLegame.Codice
    Multipla INTEGER,                                  -- IDPrestazione of the working service
    AnnoProgressivo INTEGER                            -- the year the registration's number was drawn in
);
-- The archive grid and the services list group a registration's rows by these columns; each
-- index begins with the column a list is sorted by and follows with the others, so that a page
-- of either list, in any of its orders, is read from one index alone.
CREATE INDEX idx_regarchPrestazioni_griglia_Numero ON regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, Descrizione, Importo, DataRettifica, Multipla, idStato, idRettificato);
CREATE INDEX idx_regarchPrestazioni_griglia_Data ON regarchPrestazioni (Data, idProgressivo, DataFinePrestazione, Descrizione, Importo, DataRettifica, Multipla, idStato, idRettificato);
CREATE INDEX idx_regarchPrestazioni_griglia_Fine ON regarchPrestazioni (DataFinePrestazione, idProgressivo, Data, Descrizione, Importo, DataRettifica, Multipla, idStato, idRettificato);
CREATE INDEX idx_regarchPrestazioni_griglia_Descrizione ON regarchPrestazioni (Descrizione, idProgressivo, Data, DataFinePrestazione, Importo, DataRettifica, Multipla, idStato, idRettificato);
CREATE INDEX idx_regarchPrestazioni_griglia_Importo ON regarchPrestazioni (Importo, idProgressivo, Data, DataFinePrestazione, Descrizione, DataRettifica, Multipla, idStato, idRettificato);
CREATE INDEX idx_regarchPrestazioni_griglia_Rettifica ON regarchPrestazioni (DataRettifica, idProgressivo, Data, DataFinePrestazione, Descrizione, Importo, Multipla, idStato, idRettificato);
CREATE INDEX idx_regarchPrestazioni_idProgressivo ON regarchPrestazioni (idProgressivo);
-- One registration: its number in its year, its rows in force.
CREATE INDEX idx_regarchPrestazioni_progressivo_anno ON regarchPrestazioni (idProgressivo, AnnoProgressivo, idStato);
CREATE INDEX idx_regarchPrestazioni_Multipla ON regarchPrestazioni (Multipla);
CREATE INDEX idx_regarchPrestazioni_idCliente ON regarchPrestazioni (idCliente);
CREATE INDEX idx_regarchPrestazioni_idSoggetto ON regarchPrestazioni (idSoggetto);
-- The last date and the last rectification, with the row's id last.
CREATE INDEX idx_regarchPrestazioni_Data ON regarchPrestazioni (Data);
CREATE INDEX idx_regarchPrestazioni_DataRettifica ON regarchPrestazioni (DataRettifica);
-- The same person may not appear twice with the same link in one version of a service.
CREATE UNIQUE INDEX uq_regarchPrestazioni_riga ON regarchPrestazioni (idProgressivo, Multipla, idRettificato, idStato, idCliente, idSoggetto, CodiceLegame);

-- Report extension of an archive subject (one row per subject in force).
CREATE TABLE sgnSoggetti (
    idSoggetto INTEGER PRIMARY KEY AUTOINCREMENT,
    idSoggettoRegarch INTEGER,                         -- regarchSoggetti.idSoggetto
    idLegaleRappresentante INTEGER,
    DataCostituzione VARCHAR(8) COLLATE NOCASE,
    NascitaProvincia VARCHAR(2) COLLATE NOCASE,
    PartitaIva VARCHAR(11) COLLATE NOCASE,
    SiglaSoggetto VARCHAR(150) COLLATE NOCASE,
    TipoLegame VARCHAR(3) COLLATE NOCASE,
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    NaturaGiuridica VARCHAR(10) COLLATE NOCASE,        -- lckNaturaGiuridica.SpecieGiuridica
    Nome VARCHAR(30) COLLATE NOCASE,
    Cognome VARCHAR(30) COLLATE NOCASE,
    TipoSoggetto SMALLINT,
    slIndirizzoDomicilio VARCHAR(35) COLLATE NOCASE,
    slCAP VARCHAR(5) COLLATE NOCASE,
    slComune VARCHAR(50) COLLATE NOCASE,
    slPaeseEstero VARCHAR(50) COLLATE NOCASE,
    slProvincia VARCHAR(50) COLLATE NOCASE,
    slSiglaProvincia VARCHAR(2) COLLATE NOCASE,
    rlCognome VARCHAR(30) COLLATE NOCASE,
    rlNome VARCHAR(30) COLLATE NOCASE,
    rlComuneNascita VARCHAR(50) COLLATE NOCASE,
    rlProvinciaNascita VARCHAR(2) COLLATE NOCASE,
    rlDataNascita VARCHAR(8) COLLATE NOCASE,
    rlidSesso VARCHAR(2) COLLATE NOCASE,
    rlIndirizzo VARCHAR(35) COLLATE NOCASE,
    rlComune VARCHAR(50) COLLATE NOCASE,
    rlProvincia VARCHAR(50) COLLATE NOCASE,
    rlCodiceFiscale VARCHAR(16) COLLATE NOCASE,
    rlPaeseEsteroNascita VARCHAR(50) COLLATE NOCASE,
    rlPaeseEstero VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX uq_sgnSoggetti_idSoggettoRegarch ON sgnSoggetti (idSoggettoRegarch);

-- Older suspicious-transaction reports.
CREATE TABLE sgnSegnalazioni (
    idSegnalazioni INTEGER PRIMARY KEY AUTOINCREMENT,
    Anno SMALLINT,
    qaNumeroIdentificativo INTEGER,
    ProgressivoSostitutiva TINYINT,                    -- 0 initial, 1, 2 ... substitutes
    qaInizialeSostitutiva SMALLINT,                    -- 0 initial, 1 substitute
    qaDataSegnalazione VARCHAR(8) COLLATE NOCASE,
    qaDataInvio VARCHAR(8) COLLATE NOCASE,
    qcDataOperazione VARCHAR(8) COLLATE NOCASE,
    qaNumeroSegnalanti VARCHAR(2) COLLATE NOCASE,
    qcLuogoOperazione VARCHAR(150) COLLATE NOCASE,
    qcImportoTotale DOUBLE,
    qcDescrizioneOperazione TEXT COLLATE NOCASE,
    qcDescrizioneSospetto TEXT COLLATE NOCASE,
    Destinatario VARCHAR(255) COLLATE NOCASE,
    Spedita SMALLINT,                                  -- non-zero = sent
    DataSpedizione VARCHAR(8) COLLATE NOCASE,
    NoteSpedizione VARCHAR(255) COLLATE NOCASE,
    idStudio INTEGER,                                  -- Studio.IDStudio
    qbCodiceFiscale VARCHAR(16) COLLATE NOCASE,
    qbCodiceIdentificativo VARCHAR(20) COLLATE NOCASE,
    qbCognome VARCHAR(100) COLLATE NOCASE,
    qbNome VARCHAR(100) COLLATE NOCASE,
    qbSesso VARCHAR(1) COLLATE NOCASE,
    qbDataNascita VARCHAR(8) COLLATE NOCASE,
    qbComuneNascita VARCHAR(150) COLLATE NOCASE,
    qbProvinciaNascita VARCHAR(2) COLLATE NOCASE,
    qbStatoNascita VARCHAR(50) COLLATE NOCASE,
    qbIndirizzoDomicilio VARCHAR(150) COLLATE NOCASE,
    qbComuneDomicilio VARCHAR(150) COLLATE NOCASE,
    qbProvinciaDomicilio VARCHAR(2) COLLATE NOCASE,
    qbTelefono VARCHAR(30) COLLATE NOCASE,
    qbFax VARCHAR(30) COLLATE NOCASE,
    qbMail VARCHAR(150) COLLATE NOCASE,
    qbSoggettoSegnalante VARCHAR(100) COLLATE NOCASE,
    qbDescrizioneSoggetto VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX idx_sgnSegnalazioni_idStudio_qaNumeroIdentificativo ON sgnSegnalazioni (idStudio, qaNumeroIdentificativo);
CREATE INDEX idx_sgnSegnalazioni_Anno ON sgnSegnalazioni (Anno);

-- Section D of an older report: natural persons.
CREATE TABLE sgnQuadroD (
    idSegnalazione INTEGER,                            -- sgnSegnalazioni.idSegnalazioni
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    NaturaGiuridica VARCHAR(10) COLLATE NOCASE,
    Cognome VARCHAR(30) COLLATE NOCASE,
    Nome VARCHAR(30) COLLATE NOCASE,
    Sesso VARCHAR(1) COLLATE NOCASE,
    NascitaData VARCHAR(8) COLLATE NOCASE,
    NascitaComune VARCHAR(50) COLLATE NOCASE,
    NascitaProvincia VARCHAR(2) COLLATE NOCASE,
    ResidenzaIndirizzo VARCHAR(35) COLLATE NOCASE,
    ResidenzaCAP VARCHAR(5) COLLATE NOCASE,
    ResidenzaComune VARCHAR(50) COLLATE NOCASE,
    ResidenzaProvincia VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX idx_sgnQuadroD_idSegnalazione ON sgnQuadroD (idSegnalazione);

-- Section E of an older report: legal persons with their representative.
CREATE TABLE sgnQuadroE (
    idSegnalazione INTEGER,
    Denominazione VARCHAR(70) COLLATE NOCASE,
    NaturaGiuridica VARCHAR(10) COLLATE NOCASE,
    SiglaSoggetto VARCHAR(150) COLLATE NOCASE,
    CodiceFiscaleSocieta VARCHAR(16) COLLATE NOCASE,
    PartitaIVA VARCHAR(11) COLLATE NOCASE,
    DataCostituzione VARCHAR(8) COLLATE NOCASE,
    SedeLegaleComune VARCHAR(50) COLLATE NOCASE,
    SedeLegaleProvincia VARCHAR(50) COLLATE NOCASE,
    CodiceFiscaleSoggetto VARCHAR(16) COLLATE NOCASE,  -- the representative
    Cognome VARCHAR(30) COLLATE NOCASE,
    Nome VARCHAR(30) COLLATE NOCASE,
    Sesso VARCHAR(1) COLLATE NOCASE,
    NascitaData VARCHAR(8) COLLATE NOCASE,
    NascitaComune VARCHAR(50) COLLATE NOCASE,
    NascitaProvincia VARCHAR(2) COLLATE NOCASE,
    ResidenzaIndirizzo VARCHAR(35) COLLATE NOCASE,
    ResidenzaComune VARCHAR(50) COLLATE NOCASE,
    ResidenzaProvincia VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX idx_sgnQuadroE_idSegnalazione ON sgnQuadroE (idSegnalazione);

-- Section F of an older report: clients on whose behalf someone acted.
CREATE TABLE sgnQuadroF (
    idSegnalazione INTEGER,
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    Cognome VARCHAR(30) COLLATE NOCASE,
    Nome VARCHAR(30) COLLATE NOCASE,
    Sesso VARCHAR(1) COLLATE NOCASE,
    NascitaData VARCHAR(8) COLLATE NOCASE,
    NascitaComune VARCHAR(50) COLLATE NOCASE,
    NascitaProvincia VARCHAR(2) COLLATE NOCASE,
    ResidenzaIndirizzo VARCHAR(35) COLLATE NOCASE,
    ResidenzaCAP VARCHAR(5) COLLATE NOCASE,
    ResidenzaComune VARCHAR(50) COLLATE NOCASE,
    ResidenzaProvincia VARCHAR(50) COLLATE NOCASE,
    TipoLegame VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX idx_sgnQuadroF_idSegnalazione ON sgnQuadroF (idSegnalazione);

-- Archive registrations named in an older report.
CREATE TABLE sgnPrestazioniSegnalate (
    idSegnalazione INTEGER,
    idPrestazione INTEGER                              -- regarchPrestazioni.idPrestazione
);
CREATE INDEX idx_sgnPrestazioniSegnalate_idSegnalazione ON sgnPrestazioniSegnalate (idSegnalazione);
CREATE INDEX idx_sgnPrestazioniSegnalate_idPrestazione ON sgnPrestazioniSegnalate (idPrestazione);

-- Suspicious-transaction report of the wizard (header row).
CREATE TABLE sosSEGNALAZIONE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDSOS_PROG VARCHAR(14) COLLATE NOCASE,             -- text of digits, numbered per year
    IDSOS_ANNO VARCHAR(4) COLLATE NOCASE,
    IDSOS_MOD_INOLTRO VARCHAR(2) COLLATE NOCASE DEFAULT '02',
    RICHIESTA_SOSP VARCHAR(2) COLLATE NOCASE DEFAULT 'NO',
    RISCHIO VARCHAR(3) COLLATE NOCASE DEFAULT ' ',
    NUMERO_TOT_OP_SOSP VARCHAR(5) COLLATE NOCASE DEFAULT '1',
    TIPO_SOS VARCHAR(3) COLLATE NOCASE DEFAULT 'O',    -- O original, S substitute
    CODICE_SEGNALANTE VARCHAR(20) COLLATE NOCASE,
    CATEGORIA_SOS VARCHAR(3) COLLATE NOCASE,
    ORIGINE_SOS VARCHAR(3) COLLATE NOCASE,
    DATA_PROTO_CAD VARCHAR(11) COLLATE NOCASE,
    IMPORTO_TOT_OP_SOSP DOUBLE,
    PROT_SOSTITUITA VARCHAR(20) COLLATE NOCASE,
    MOTIVO_SOSTITUTIVA VARCHAR(3) COLLATE NOCASE,
    protocollo_cad VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX idx_sosSEGNALAZIONE_IDSOS_ANNO_IDSOS_PROG ON sosSEGNALAZIONE (IDSOS_ANNO, IDSOS_PROG);
-- The register of reports: by year and number, a page read from this index.
CREATE INDEX idx_sosSEGNALAZIONE_anno_numero ON sosSEGNALAZIONE (IDSOS_ANNO, CAST(IDSOS_PROG AS INTEGER) COLLATE NOCASE);

-- Subjects of a report, PROG_SOGGETTO numbers them within the report.
CREATE TABLE sosSOGGETTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,                        -- sosSEGNALAZIONE.ID
    PROG_SOGGETTO INTEGER,
    soggettoprimario SMALLINT,                         -- 1 primary, 0 linked
    originesoggetto INTEGER DEFAULT 0,                 -- Soggetto.IDSoggetto imported from, 0 = typed
    CODICE_FISCALE VARCHAR(16) COLLATE NOCASE,
    PROV_ISCR_REA VARCHAR(2) COLLATE NOCASE,
    NUMERO_REA VARCHAR(9) COLLATE NOCASE,
    CODICE_CENSITO INTEGER,
    NATURA_GIURIDICA VARCHAR(3) COLLATE NOCASE,        -- PF or NPF
    LISTA_TERR VARCHAR(2) COLLATE NOCASE,
    POS_COMMERCIALE VARCHAR(3) COLLATE NOCASE,
    SITUAZ_CREDITIZIA VARCHAR(2) COLLATE NOCASE,
    PROC_PREGIUDIZ VARCHAR(2) COLLATE NOCASE,
    SITUAZ_GIURIDICA VARCHAR(2) COLLATE NOCASE,
    RISCHIO_RICICL VARCHAR(2) COLLATE NOCASE,
    SGRP_ATTIVITA_EC VARCHAR(3) COLLATE NOCASE,
    CODICE_ATECO VARCHAR(6) COLLATE NOCASE,            -- lckAteco2007.CodiceOmnigest
    PF_COGNOME VARCHAR(50) COLLATE NOCASE,
    PF_NOME VARCHAR(30) COLLATE NOCASE,
    PF_DATANASCITA VARCHAR(8) COLLATE NOCASE,
    PF_COMUNENASCITA VARCHAR(6) COLLATE NOCASE,        -- CAB
    PF_STATONASCITA VARCHAR(255) COLLATE NOCASE,
    PF_SESSO VARCHAR(1) COLLATE NOCASE,
    PF_IND_DENOM VARCHAR(50) COLLATE NOCASE,
    PF_IND_NUMEROCIVICO VARCHAR(10) COLLATE NOCASE,
    PF_IND_CAP VARCHAR(5) COLLATE NOCASE,
    PF_IND_COMUNE VARCHAR(6) COLLATE NOCASE,           -- CAB
    PF_IND_STATO VARCHAR(3) COLLATE NOCASE,            -- lckPaesiEsteri.Codice
    PF_COND_LAV VARCHAR(2) COLLATE NOCASE,
    PF_IDENT_FORMALE VARCHAR(2) COLLATE NOCASE,
    PF_POLITIC_ESPOSTA VARCHAR(2) COLLATE NOCASE,
    PF_DOC_TIPO VARCHAR(2) COLLATE NOCASE,
    PF_DOC_NUMERO VARCHAR(15) COLLATE NOCASE,
    PF_DOC_DATA VARCHAR(8) COLLATE NOCASE,
    PF_DOC_AUTOR VARCHAR(50) COLLATE NOCASE,
    NPF_DENOMINAZIONE VARCHAR(160) COLLATE NOCASE,
    NPF_SIGLA VARCHAR(20) COLLATE NOCASE,
    NPF_SPECIEGIUR VARCHAR(4) COLLATE NOCASE,          -- lnkNaturaGiuridica as 0000
    NPF_PARTITAIVA VARCHAR(11) COLLATE NOCASE,
    NPF_DATACOSTIT VARCHAR(8) COLLATE NOCASE,
    NPF_SEDELEG_IND_DEN VARCHAR(50) COLLATE NOCASE,
    NPF_SEDELEG_IND_CIVICO VARCHAR(10) COLLATE NOCASE,
    NPF_SEDELEG_IND_CAP VARCHAR(5) COLLATE NOCASE,
    NPF_SEDELEG_IND_COMUNE VARCHAR(6) COLLATE NOCASE,
    NPF_SEDELEG_IND_STATO VARCHAR(3) COLLATE NOCASE,
    NPF_SEDELEG_IND_CITTAEST VARCHAR(30) COLLATE NOCASE,
    NPF_SEDELEG_CASAMADRE VARCHAR(30) COLLATE NOCASE,
    NPF_SEDEAMM_IND_DEN VARCHAR(50) COLLATE NOCASE,
    NPF_SEDEAMM_IND_CIVICO VARCHAR(10) COLLATE NOCASE,
    NPF_SEDEAMM_IND_CAP VARCHAR(5) COLLATE NOCASE,
    NPF_SEDEAMM_IND_COMUNE VARCHAR(6) COLLATE NOCASE,
    NPF_SEDEAMM_IND_STATO VARCHAR(3) COLLATE NOCASE,
    NPF_SEDEAMM_IND_CITTAEST VARCHAR(30) COLLATE NOCASE
);
CREATE INDEX idx_sosSOGGETTO_id_sosSegnalazione ON sosSOGGETTO (id_sosSegnalazione);

-- Links between the subjects of a report (999 needs DESCRIZIONE).
CREATE TABLE sosSOGGETTI_SOGGETTI (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_SOGG_PRIM INTEGER,
    PROG_SOGG_SEC INTEGER,
    TIPO_LEGAME_SOGG_SOGG VARCHAR(3) COLLATE NOCASE,
    DESCRIZIONE VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX idx_sosSOGGETTI_SOGGETTI_id_sosSegnalazione ON sosSOGGETTI_SOGGETTI (id_sosSegnalazione);

-- Operations of a report.
CREATE TABLE sosOPERAZIONE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_OPERAZIONE INTEGER,
    NUMERO_OPERAZ VARCHAR(5) COLLATE NOCASE,
    TIPO_OPERAZIONE VARCHAR(4) COLLATE NOCASE,
    STATO_OPERAZ VARCHAR(2) COLLATE NOCASE,
    OPER_SOSPETTA VARCHAR(2) COLLATE NOCASE,
    VERIFICA_CLIENTE VARCHAR(2) COLLATE NOCASE,
    DATA_CONT_OPERAZ VARCHAR(8) COLLATE NOCASE,
    DATA_RICH_OPERAZ VARCHAR(8) COLLATE NOCASE,
    DATA_CONT_PRIMA_C VARCHAR(8) COLLATE NOCASE,
    DATA_CONT_ULTIMA_C VARCHAR(8) COLLATE NOCASE,
    DATA_RICH_PRIMA_C VARCHAR(8) COLLATE NOCASE,
    DATA_RICH_ULTIMA_C VARCHAR(8) COLLATE NOCASE,
    COD_VALUTA VARCHAR(3) COLLATE NOCASE,              -- lckValute.Codice
    SEGNO_OPERAZ VARCHAR(10) COLLATE NOCASE,
    IMPORTO_OPERAZ DOUBLE,
    COMUNE_RICH VARCHAR(6) COLLATE NOCASE,             -- CAB
    COMUNE_ESEC VARCHAR(6) COLLATE NOCASE,             -- CAB
    STATO_RICH VARCHAR(3) COLLATE NOCASE,
    STATO_ESEC VARCHAR(3) COLLATE NOCASE,
    bonifico_importo_cont DOUBLE,
    titolo_importo_cont DOUBLE,
    bonifico_causale VARCHAR(255) COLLATE NOCASE,
    coll_codfisc VARCHAR(255) COLLATE NOCASE,
    coll_cognome VARCHAR(255) COLLATE NOCASE,
    coll_denomin VARCHAR(255) COLLATE NOCASE,
    coll_ind_cap VARCHAR(255) COLLATE NOCASE,
    coll_ind_comune VARCHAR(255) COLLATE NOCASE,
    coll_ind_denom VARCHAR(255) COLLATE NOCASE,
    coll_ind_numcivico VARCHAR(255) COLLATE NOCASE,
    coll_ind_stato VARCHAR(255) COLLATE NOCASE,
    coll_iscr_albo VARCHAR(255) COLLATE NOCASE,
    coll_nat_giur VARCHAR(255) COLLATE NOCASE,
    coll_nome VARCHAR(255) COLLATE NOCASE,
    coll_tipo VARCHAR(255) COLLATE NOCASE,
    titolo_numero VARCHAR(255) COLLATE NOCASE,
    titolo_tipo VARCHAR(255) COLLATE NOCASE,
    trasf_moneytr_comuneit VARCHAR(255) COLLATE NOCASE,
    trasf_moneytr_desc_loc VARCHAR(255) COLLATE NOCASE,
    trasf_moneytr_statoest VARCHAR(255) COLLATE NOCASE,
    ul_bancaria_cab VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX idx_sosOPERAZIONE_id_sosSegnalazione ON sosOPERAZIONE (id_sosSegnalazione);

-- Links between operations and subjects of a report.
CREATE TABLE sosOPERAZIONE_SOGGETTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_OPERAZIONE INTEGER,
    PROG_SOGGETTO INTEGER,
    TIPO_LEGAME_OPER_SOGG VARCHAR(3) COLLATE NOCASE,
    DESCRIZIONE VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX idx_sosOPERAZIONE_SOGGETTO_id_sosSegnalazione ON sosOPERAZIONE_SOGGETTO (id_sosSegnalazione);

-- Relationships (accounts) of a report.
CREATE TABLE sosRAPPORTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_RAPPORTO INTEGER,
    CAT_RAPPORTO VARCHAR(3) COLLATE NOCASE,
    DESCRIZIONE VARCHAR(50) COLLATE NOCASE,
    RAPP_PRESSO_SEGN VARCHAR(2) COLLATE NOCASE,        -- SI/NO
    NUMERO_RAPPORTO VARCHAR(25) COLLATE NOCASE,
    COND_PARTICOLARI VARCHAR(2) COLLATE NOCASE,
    STATO_RAPPORTO VARCHAR(2) COLLATE NOCASE,          -- E extinguished
    DATA_ACCENSIONE VARCHAR(8) COLLATE NOCASE,
    DATA_ESTINZIONE VARCHAR(8) COLLATE NOCASE,
    bic VARCHAR(255) COLLATE NOCASE,
    codice_int_contr VARCHAR(255) COLLATE NOCASE,
    comune_int VARCHAR(255) COLLATE NOCASE,
    denominazione_int VARCHAR(255) COLLATE NOCASE,
    filiale VARCHAR(255) COLLATE NOCASE,
    iban VARCHAR(255) COLLATE NOCASE,
    stato_est_int VARCHAR(255) COLLATE NOCASE,
    tipo_int VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX idx_sosRAPPORTO_id_sosSegnalazione ON sosRAPPORTO (id_sosSegnalazione);

-- Links between relationships and subjects of a report.
CREATE TABLE sosRAPPORTO_SOGGETTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_RAPPORTO INTEGER,
    PROG_SOGGETTO INTEGER,
    TIPO_LEGAME_RAPP_SOGG VARCHAR(3) COLLATE NOCASE,
    DESCRIZIONE VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX idx_sosRAPPORTO_SOGGETTO_id_sosSegnalazione ON sosRAPPORTO_SOGGETTO (id_sosSegnalazione);

-- Notes of a report: 1 reasons for suspicion (01), 2 suspicious activity (02).
CREATE TABLE sosNOTA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_NOTA INTEGER,
    TIPO_NOTA VARCHAR(2) COLLATE NOCASE,
    TESTO_NOTA TEXT COLLATE NOCASE
);
CREATE INDEX idx_sosNOTA_id_sosSegnalazione ON sosNOTA (id_sosSegnalazione);

-- Phenomena of a report.
CREATE TABLE sosfenomeno (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_FENOMENO INTEGER,
    CODICE_FENOMENO VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX idx_sosfenomeno_id_sosSegnalazione ON sosfenomeno (id_sosSegnalazione);

-- Measures of a report.
CREATE TABLE sosPROVVEDIMENTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_PROVVEDIMENTO INTEGER,
    DESCRIZIONE VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX idx_sosPROVVEDIMENTO_id_sosSegnalazione ON sosPROVVEDIMENTO (id_sosSegnalazione);

-- Links between operations and relationships of a report.
CREATE TABLE sosOPERAZIONE_RAPPORTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_OPERAZIONE INTEGER,
    PROG_RAPPORTO INTEGER,
    TIPO_LEGAME_OPER_RAPP VARCHAR(3) COLLATE NOCASE,
    DESCRIZIONE VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX idx_sosOPERAZIONE_RAPPORTO_id_sosSegnalazione ON sosOPERAZIONE_RAPPORTO (id_sosSegnalazione);

-- Historical data of a relationship of a report.
CREATE TABLE sosDATI_STORICI_RAPPORTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROG_RAPPORTO INTEGER,
    DESCRIZIONE VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX idx_sosDATI_STORICI_RAPPORTO_id_sosSegnalazione ON sosDATI_STORICI_RAPPORTO (id_sosSegnalazione);

-- Reports linked to a report.
CREATE TABLE sosSEGNALAZIONE_COLLEGATA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sosSegnalazione INTEGER,
    PROT_COLLEGATA VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX idx_sosSEGNALAZIONE_COLLEGATA_id_sosSegnalazione ON sosSEGNALAZIONE_COLLEGATA (id_sosSegnalazione);

-- Ministry communications of infringements.
CREATE TABLE mefComunicazioni (
    IDComunicazione INTEGER PRIMARY KEY AUTOINCREMENT,
    NumeroIdentificativo INTEGER,
    Data VARCHAR(8) COLLATE NOCASE,
    Destinatario VARCHAR(255) COLLATE NOCASE,
    Prestazione TEXT COLLATE NOCASE,
    Violazione TEXT COLLATE NOCASE,
    Allegati TEXT COLLATE NOCASE,
    Spedita SMALLINT,                                  -- non-zero = sent
    DataSpedizione VARCHAR(8) COLLATE NOCASE,
    NoteInvio VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX idx_mefComunicazioni_NumeroIdentificativo ON mefComunicazioni (NumeroIdentificativo);

-- Archive registrations named in a communication.
CREATE TABLE mefPrestazioniSegnalate (
    idPrestazione INTEGER,                             -- regarchPrestazioni.idPrestazione
    idComunicazione INTEGER
);
CREATE UNIQUE INDEX uq_mefPrestazioniSegnalate_idComunicazione_idPrestazione ON mefPrestazioniSegnalate (idComunicazione, idPrestazione);
CREATE INDEX idx_mefPrestazioniSegnalate_idPrestazione ON mefPrestazioniSegnalate (idPrestazione);

-- Firm data as it stood when a communication was made.
CREATE TABLE mefStudio (
    idComunicazione INTEGER,
    qbCodiceFiscale VARCHAR(16) COLLATE NOCASE,
    qbCognome VARCHAR(100) COLLATE NOCASE,
    qbNome VARCHAR(100) COLLATE NOCASE,
    qbSesso VARCHAR(1) COLLATE NOCASE,
    qbDataNascita VARCHAR(8) COLLATE NOCASE,
    qbComuneNascita VARCHAR(150) COLLATE NOCASE,
    qbIndirizzoDomicilio VARCHAR(150) COLLATE NOCASE,
    qbComuneDomicilio VARCHAR(150) COLLATE NOCASE,
    qbMail VARCHAR(150) COLLATE NOCASE,
    qbProvinciaNascita VARCHAR(2) COLLATE NOCASE,
    qbProvinciaDomicilio VARCHAR(2) COLLATE NOCASE,
    qbStatoNascita VARCHAR(50) COLLATE NOCASE,
    qbTelefono VARCHAR(30) COLLATE NOCASE,
    qbFax VARCHAR(30) COLLATE NOCASE,
    qbDescrizioneSoggetto VARCHAR(255) COLLATE NOCASE,
    qbSoggettoSegnalante VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX idx_mefStudio_idComunicazione ON mefStudio (idComunicazione);
