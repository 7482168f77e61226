-- General database of a firm: working registers, firm record, operators,
-- staff and look-up tables. Dates are yyyymmdd texts, amounts are DOUBLE.

-- Structure version of this database (KV_DB_VERSION of the build, seeded by the generator).
CREATE TABLE Versione (
    Versione VARCHAR(8) COLLATE NOCASE
);

-- Identity of the database file (one GUID in braces per row).
CREATE TABLE TableGUID (
    dbGUID VARCHAR(100) COLLATE NOCASE
);

-- The own record of the firm (one row).
CREATE TABLE Studio (
    IDStudio INTEGER PRIMARY KEY AUTOINCREMENT,
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    CodicePIN VARCHAR(128) COLLATE NOCASE,            -- salted hash, never the clear PIN
    PartitaIVA VARCHAR(11) COLLATE NOCASE,
    Cognome VARCHAR(100) COLLATE NOCASE,
    Nome VARCHAR(100) COLLATE NOCASE,
    DataNascita VARCHAR(8) COLLATE NOCASE,
    DomicilioComune VARCHAR(150) COLLATE NOCASE,
    DomicilioIndirizzo VARCHAR(150) COLLATE NOCASE,
    DomicilioProvincia VARCHAR(2) COLLATE NOCASE,
    Fax VARCHAR(30) COLLATE NOCASE,
    Telefono VARCHAR(30) COLLATE NOCASE,
    idSesso INTEGER,                                   -- regarchlckSesso.idSesso
    idSoggettoSegnalante INTEGER,                      -- lckSoggettoSegnalante key
    Mail VARCHAR(150) COLLATE NOCASE,
    NascitaComune VARCHAR(150) COLLATE NOCASE,
    NascitaProvincia VARCHAR(2) COLLATE NOCASE,
    NascitaStato VARCHAR(50) COLLATE NOCASE,
    NumeroIscrizioneAlbo VARCHAR(20) COLLATE NOCASE,
    SiglaUtente VARCHAR(4) COLLATE NOCASE,
    SediTrattamento VARCHAR(150) COLLATE NOCASE,
    ConsolidamentoContestuale SMALLINT,                -- 1/0, Null on the first row
    RichiestaPinSingolarmente SMALLINT                 -- 1 = PIN for every registration
);

-- Operators of the firm, Professionista is the principal operator.
CREATE TABLE TabellaOperatori (
    IDOperatore INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione VARCHAR(250) COLLATE NOCASE,
    Password VARCHAR(128) COLLATE NOCASE               -- salted hash of the password
);
CREATE UNIQUE INDEX uq_TabellaOperatori_Descrizione ON TabellaOperatori (Descrizione);

-- Provinces, EE stands for abroad.
CREATE TABLE lckProvince (
    SiglaProvincia VARCHAR(2) COLLATE NOCASE NOT NULL PRIMARY KEY,
    NomeProvincia VARCHAR(50) COLLATE NOCASE
);

-- Italian municipalities, one row per municipality and postal code.
CREATE TABLE lckComuni (
    IDComune INTEGER PRIMARY KEY,
    Descrizione VARCHAR(50) COLLATE NOCASE,
    CAP VARCHAR(5) COLLATE NOCASE,
    SiglaProvincia VARCHAR(2) COLLATE NOCASE,
    CodiceIstat VARCHAR(6) COLLATE NOCASE,
    CodiceCatastale VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX idx_lckComuni_Descrizione ON lckComuni (Descrizione);
CREATE INDEX idx_lckComuni_CAP ON lckComuni (CAP);
CREATE INDEX idx_lckComuni_SiglaProvincia ON lckComuni (SiglaProvincia);

-- Places of the tax code: municipalities in force first, then ceased ones.
CREATE TABLE Comuni (
    Comune VARCHAR(50) COLLATE NOCASE,
    SiglaProv VARCHAR(2) COLLATE NOCASE,
    CodErariale VARCHAR(4) COLLATE NOCASE,
    Attivo BOOLEAN NOT NULL DEFAULT 0                  -- 1 in force, 0 ceased
);
CREATE INDEX idx_Comuni_CodErariale ON Comuni (CodErariale);
CREATE INDEX idx_Comuni_Comune_SiglaProv ON Comuni (Comune, SiglaProv);

-- Foreign countries of the tax code (Z... codes, codes may repeat).
CREATE TABLE Stati (
    Codice VARCHAR(4) COLLATE NOCASE,
    Descrizione VARCHAR(50) COLLATE NOCASE,
    Attivo BOOLEAN NOT NULL DEFAULT 0                  -- 1 in force, 0 ceased
);
CREATE INDEX idx_Stati_Codice ON Stati (Codice);

-- Foreign countries of the look-ups.
CREATE TABLE lckPaesiEsteri (
    IDPaeseEstero INTEGER PRIMARY KEY,
    Codice VARCHAR(3) COLLATE NOCASE,                  -- country code of the report
    Descrizione VARCHAR(50) COLLATE NOCASE,
    CodiceCatastale VARCHAR(4) COLLATE NOCASE          -- tax-code country code
);
CREATE INDEX idx_lckPaesiEsteri_Descrizione ON lckPaesiEsteri (Descrizione);
CREATE INDEX idx_lckPaesiEsteri_Codice ON lckPaesiEsteri (Codice);

-- Currencies.
CREATE TABLE lckValute (
    IDValute INTEGER PRIMARY KEY,
    Sigla VARCHAR(3) COLLATE NOCASE,                   -- ISO code, e.g. EUR
    Codice VARCHAR(3) COLLATE NOCASE,                  -- currency code of the report
    Valuta VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX uq_lckValute_Sigla ON lckValute (Sigla);

-- Legal forms, 0 = none, 10 = sole trader (DI).
CREATE TABLE lckNaturaGiuridica (
    IDNaturaGiuridica INTEGER PRIMARY KEY,
    SpecieGiuridica VARCHAR(10) COLLATE NOCASE,
    Descrizione VARCHAR(100) COLLATE NOCASE
);

-- Occupations and sectors of activity.
CREATE TABLE lckAttivita (
    IDAttivita INTEGER PRIMARY KEY,
    Codice VARCHAR(10) COLLATE NOCASE,
    Descrizione VARCHAR(50) COLLATE NOCASE
);

-- Standard descriptions, IDTipoDescrizione 1 = services.
CREATE TABLE lckDescrizioni (
    IDDescrizione INTEGER PRIMARY KEY,
    Descrizione VARCHAR(50) COLLATE NOCASE,
    IDTipoDescrizione INTEGER
);

-- Kinds of reporting party.
CREATE TABLE lckSoggettoSegnalante (
    idSoggettoSegnalante INTEGER PRIMARY KEY,
    Codice VARCHAR(100) COLLATE NOCASE,
    Descrizione VARCHAR(255) COLLATE NOCASE
);

-- Code lists of the suspicious-transaction report, by kind.
CREATE TABLE lckSosZoom (
    Tipo SMALLINT NOT NULL,
    Codice VARCHAR(10) COLLATE NOCASE NOT NULL,
    Descrizione VARCHAR(255) COLLATE NOCASE,
    PRIMARY KEY (Tipo, Codice)
);

-- Municipalities by CAB and postal code (00000 = no postal code).
CREATE TABLE lcksosCAB (
    CAP VARCHAR(5) COLLATE NOCASE,
    CAB VARCHAR(6) COLLATE NOCASE,
    Comune VARCHAR(50) COLLATE NOCASE,
    id_comune INTEGER                                  -- lckComuni.IDComune
);
CREATE INDEX idx_lcksosCAB_CAB ON lcksosCAB (CAB);
CREATE INDEX idx_lcksosCAB_CAP ON lcksosCAB (CAP);
CREATE INDEX idx_lcksosCAB_id_comune ON lcksosCAB (id_comune);

-- Standard note texts of the report.
CREATE TABLE lcksosNote (
    Codice VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descrizione TEXT COLLATE NOCASE
);

-- Economic-activity codes.
CREATE TABLE lckAteco2007 (
    CodiceOmnigest VARCHAR(6) COLLATE NOCASE,          -- code without points
    Codice VARCHAR(8) COLLATE NOCASE,                  -- the same code with points
    Descrizione VARCHAR(255) COLLATE NOCASE
);

-- Client register: natural persons (TipoSoggetto 1) and legal persons (2).
CREATE TABLE Soggetto (
    IDSoggetto INTEGER PRIMARY KEY AUTOINCREMENT,
    TipoSoggetto SMALLINT,
    StatoSoggetto SMALLINT DEFAULT 0,                  -- 1 differ, 2 ready, 3 incomplete, 4 consolidated, 5 bin
    idSoggettoRegarch INTEGER,                         -- > 0 = archive subject id
    Denominazione VARCHAR(160) COLLATE NOCASE,
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    PartitaIva VARCHAR(11) COLLATE NOCASE,
    codiceomnigest VARCHAR(50) COLLATE NOCASE,         -- code in the integrated software
    Provenienza SMALLINT,
    DataIdentificazione VARCHAR(8) COLLATE NOCASE,
    TipoIdentificazione INTEGER DEFAULT 0,             -- regarchlckIdentificazione.IDIdentificazione
    AttivitaLavorativa VARCHAR(50) COLLATE NOCASE,
    lnkNaturaGiuridica INTEGER DEFAULT 0,              -- lckNaturaGiuridica.IDNaturaGiuridica
    Cognome VARCHAR(30) COLLATE NOCASE,
    Nome VARCHAR(30) COLLATE NOCASE,
    Sesso SMALLINT DEFAULT 0,                          -- 1 M, 2 F, 0 legal person
    DataNascita VARCHAR(8) COLLATE NOCASE,
    ComuneNascita VARCHAR(50) COLLATE NOCASE,
    SiglaProvinciaNascita VARCHAR(2) COLLATE NOCASE,
    PaeseEsteroNascita VARCHAR(50) COLLATE NOCASE,
    lnkTipoDocumento INTEGER DEFAULT 0,                -- regarchlckDocumento.idDocumento
    NumeroDocumento VARCHAR(15) COLLATE NOCASE,
    AutoritàRilascio VARCHAR(30) COLLATE NOCASE,
    DataRilascio VARCHAR(8) COLLATE NOCASE,
    PoliticamenteEsposta SMALLINT DEFAULT 0,
    CaricaPubblica VARCHAR(160) COLLATE NOCASE,
    IndirizzoResidenza VARCHAR(35) COLLATE NOCASE,
    CAPResidenza VARCHAR(5) COLLATE NOCASE,
    ComuneResidenza VARCHAR(50) COLLATE NOCASE,
    ProvinciaResidenza VARCHAR(50) COLLATE NOCASE,
    SiglaProvinciaResidenza VARCHAR(2) COLLATE NOCASE,
    PaeseEsteroResidenza VARCHAR(50) COLLATE NOCASE,
    Sigla VARCHAR(150) COLLATE NOCASE,
    DataCostituzione VARCHAR(8) COLLATE NOCASE,
    IndirizzoDomicilioSedeLegale VARCHAR(35) COLLATE NOCASE,
    CAPSedeLegale VARCHAR(5) COLLATE NOCASE,
    ComuneSedeLegale VARCHAR(50) COLLATE NOCASE,
    ProvinciaSedeLegale VARCHAR(50) COLLATE NOCASE,
    SiglaProvinciaSedeLegale VARCHAR(2) COLLATE NOCASE,
    PaeseEsteroSedeLegale VARCHAR(50) COLLATE NOCASE,
    IDRappresentanteLegale INTEGER DEFAULT 0,          -- IDSoggetto of the representative
    idtitolareeffettivo INTEGER
);
CREATE INDEX idx_Soggetto_CodiceFiscale ON Soggetto (CodiceFiscale);
CREATE INDEX idx_Soggetto_TipoSoggetto ON Soggetto (TipoSoggetto);
CREATE INDEX idx_Soggetto_codiceomnigest ON Soggetto (codiceomnigest);
CREATE INDEX idx_Soggetto_IDRappresentanteLegale ON Soggetto (IDRappresentanteLegale);
CREATE INDEX idx_Soggetto_PartitaIva ON Soggetto (PartitaIva);
-- Names: the client list sorted by name, a page read by name and code.
CREATE INDEX idx_Soggetto_Nome ON Soggetto (Denominazione);
-- The same-company check and the look-ups of persons or companies by name and kind.
CREATE INDEX idx_Soggetto_Denominazione ON Soggetto (Denominazione, TipoSoggetto);
-- The client list's other orders, each with its code last; the computed columns as the list shows them.
CREATE INDEX idx_Soggetto_DataIdentificazione ON Soggetto (DataIdentificazione);
CREATE INDEX idx_Soggetto_PoliticamenteEsposta ON Soggetto (PoliticamenteEsposta);
CREATE INDEX idx_Soggetto_idFiscale ON Soggetto ((CASE WHEN trim(coalesce(CodiceFiscale, '')) = '' THEN PartitaIva ELSE CodiceFiscale END));
CREATE INDEX idx_Soggetto_Residenza ON Soggetto ((CASE WHEN TipoSoggetto = 2 THEN IndirizzoDomicilioSedeLegale || ' - ' || ComuneSedeLegale ELSE IndirizzoResidenza || ' - ' || ComuneResidenza END));
CREATE INDEX idx_Soggetto_Regarch ON Soggetto ((CASE WHEN coalesce(idSoggettoRegarch, 0) > 0 THEN 1 ELSE 0 END));

-- Receipts of consolidations committed and not yet appended to the integrated software's
-- consolidati.csv: each line as the file takes it.
CREATE TABLE RicevuteOmnigest (
    IDRicevuta INTEGER PRIMARY KEY AUTOINCREMENT,
    Riga VARCHAR(255)
);

-- Beneficial owners of a legal person.
CREATE TABLE TitolariEffettivi (
    idSoggetto INTEGER,                                -- the company
    idSoggettoTitolareEffettivo INTEGER                -- the owner
);
CREATE UNIQUE INDEX uq_TitolariEffettivi_idSoggetto_idSoggettoTitolareEffettivo ON TitolariEffettivi (idSoggetto, idSoggettoTitolareEffettivo);

-- Link code of one person row of a service.
CREATE TABLE TitoloRappresentanza (
    IDTitoloRappresentanza INTEGER PRIMARY KEY AUTOINCREMENT,
    Codice VARCHAR(10) COLLATE NOCASE,                 -- sgnlckTipoLegame.Codice, empty when none
    Descrizione VARCHAR(255) COLLATE NOCASE,
    Documentazione VARCHAR(255) COLLATE NOCASE
);

-- Working services.
CREATE TABLE Prestazioni (
    IDPrestazione INTEGER PRIMARY KEY AUTOINCREMENT,
    DataRegistrazione VARCHAR(8) COLLATE NOCASE,
    NumeroRegistrazione INTEGER,
    Descrizione VARCHAR(50) COLLATE NOCASE,
    DataFinePrestazione VARCHAR(8) COLLATE NOCASE,
    ImportoIndeterminato SMALLINT DEFAULT 0,           -- 1 = amount cannot be determined
    IDValute INTEGER,                                  -- lckValute.IDValute
    ImportoEuro DOUBLE,
    Frazione INTEGER NOT NULL DEFAULT 0,               -- 0, or -IDPrestazione of the first service of the group
    ModificatoUtente SMALLINT NOT NULL DEFAULT 0,      -- 1 = grouping fixed by hand
    tipo SMALLINT DEFAULT 0
);
CREATE INDEX idx_Prestazioni_Frazione ON Prestazioni (Frazione);
CREATE INDEX idx_Prestazioni_NumeroRegistrazione ON Prestazioni (NumeroRegistrazione);
-- The services list's order: by date and number, a page read from this index.
CREATE INDEX idx_Prestazioni_DataRegistrazione ON Prestazioni (DataRegistrazione, NumeroRegistrazione);
-- The consolidation grid's order: a page read from this index.
CREATE INDEX idx_Prestazioni_consolida ON Prestazioni (Frazione, Descrizione, DataRegistrazione);
-- The services list's other orders, each with the service's id last.
CREATE INDEX idx_Prestazioni_Data ON Prestazioni (DataRegistrazione, IDPrestazione);
CREATE INDEX idx_Prestazioni_DataFinePrestazione ON Prestazioni (DataFinePrestazione);
CREATE INDEX idx_Prestazioni_ImportoEuro ON Prestazioni (ImportoEuro);
CREATE INDEX idx_Prestazioni_Descrizione ON Prestazioni (Descrizione);

-- Persons of a service.
CREATE TABLE DettaglioPrestazioni (
    IDDettaglioPrestazione INTEGER PRIMARY KEY AUTOINCREMENT,
    IDPrestazione INTEGER,
    IDCliente INTEGER,                                 -- the client
    IDSoggetto INTEGER DEFAULT 0,                      -- person the client acts for, 0 = none
    IDTitoloRappresentanza INTEGER
);
CREATE INDEX idx_DettaglioPrestazioni_IDPrestazione ON DettaglioPrestazioni (IDPrestazione);
CREATE INDEX idx_DettaglioPrestazioni_IDCliente ON DettaglioPrestazioni (IDCliente);
CREATE INDEX idx_DettaglioPrestazioni_IDSoggetto ON DettaglioPrestazioni (IDSoggetto);

-- The changes of the working services and their persons, counted by every writer in its own
-- transaction, and the count the last automatic grouping saw: the grouping runs again only
-- when they differ. One row, written by the first grouping.
CREATE TABLE ContatorePrestazioni (
    IDContatore INTEGER PRIMARY KEY,
    Modifiche INTEGER NOT NULL DEFAULT 0,
    Raggruppamento INTEGER NOT NULL DEFAULT -1
);
CREATE TRIGGER trg_Prestazioni_Inserimento AFTER INSERT ON Prestazioni BEGIN UPDATE ContatorePrestazioni SET Modifiche = Modifiche + 1; END;
CREATE TRIGGER trg_Prestazioni_Modifica AFTER UPDATE ON Prestazioni BEGIN UPDATE ContatorePrestazioni SET Modifiche = Modifiche + 1; END;
CREATE TRIGGER trg_Prestazioni_Eliminazione AFTER DELETE ON Prestazioni BEGIN UPDATE ContatorePrestazioni SET Modifiche = Modifiche + 1; END;
CREATE TRIGGER trg_DettaglioPrestazioni_Inserimento AFTER INSERT ON DettaglioPrestazioni BEGIN UPDATE ContatorePrestazioni SET Modifiche = Modifiche + 1; END;
CREATE TRIGGER trg_DettaglioPrestazioni_Modifica AFTER UPDATE ON DettaglioPrestazioni BEGIN UPDATE ContatorePrestazioni SET Modifiche = Modifiche + 1; END;
CREATE TRIGGER trg_DettaglioPrestazioni_Eliminazione AFTER DELETE ON DettaglioPrestazioni BEGIN UPDATE ContatorePrestazioni SET Modifiche = Modifiche + 1; END;

-- F24 payment delegations handed over by the integrated software.
CREATE TABLE F24 (
    idF24 INTEGER PRIMARY KEY AUTOINCREMENT,
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    Anno SMALLINT,
    Mese SMALLINT,
    Importo DOUBLE,
    ImportoOriginale DOUBLE,
    Stato SMALLINT,                                    -- 1 changed, 2 ready, 3 incomplete, 4 consolidated, 5 deleted
    Provenienza SMALLINT
);
CREATE INDEX idx_F24_Anno_Mese ON F24 (Anno, Mese);
CREATE INDEX idx_F24_CodiceFiscale ON F24 (CodiceFiscale);

-- Appointed staff.
CREATE TABLE incaricato (
    IDIncaricato INTEGER PRIMARY KEY AUTOINCREMENT,
    CodiceFiscale VARCHAR(16) COLLATE NOCASE,
    Nome VARCHAR(100) COLLATE NOCASE,
    Cognome VARCHAR(100) COLLATE NOCASE,
    Sede VARCHAR(150) COLLATE NOCASE,
    Ruolo VARCHAR(50) COLLATE NOCASE,
    AddettoSOS BOOLEAN NOT NULL DEFAULT 0              -- 1 = sends suspicious-transaction reports
);
CREATE INDEX idx_incaricato_Cognome ON incaricato (Cognome);
CREATE INDEX idx_incaricato_CodiceFiscale ON incaricato (CodiceFiscale);

-- Training plans.
CREATE TABLE formazione (
    idFormazione INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    Data VARCHAR(8) COLLATE NOCASE,
    Durata DOUBLE                                      -- hours
);

-- Attendance of the training plans.
CREATE TABLE formazioneincaricati (
    idformazione INTEGER,                              -- formazione.idFormazione
    idincaricato INTEGER                               -- incaricato.IDIncaricato
);
CREATE UNIQUE INDEX uq_formazioneincaricati_idformazione_idincaricato ON formazioneincaricati (idformazione, idincaricato);

-- Remembered letter choices per client.
CREATE TABLE selezioneutente (
    idsoggetto INTEGER,
    id_descrizione INTEGER,                            -- > 0 lckDescrizioni.IDDescrizione, -1, -2, -3 special
    descrizione VARCHAR(255) COLLATE NOCASE
);
CREATE UNIQUE INDEX uq_selezioneutente_idsoggetto_id_descrizione ON selezioneutente (idsoggetto, id_descrizione);
