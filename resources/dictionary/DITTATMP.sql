-- Temporary database of one workstation and run. Its tables are scratch
-- lists, re-created or emptied on every use. The editing copy of a
-- registration (tmpPrestazioni, tmpDettaglioPrestazioni,
-- tmpTitoloRappresentanza) is copied at run time from the working tables.

-- Regulation files of the regulation folder.
CREATE TABLE normativa (
    normativa VARCHAR(255) COLLATE NOCASE,             -- file name without pdf
    filenormativa VARCHAR(255) COLLATE NOCASE          -- file name
);

-- Restore points of the current firm (all values as text).
CREATE TABLE pdr (
    zipfile VARCHAR(255) COLLATE NOCASE,
    codicestudio VARCHAR(10) COLLATE NOCASE,
    dataora VARCHAR(30) COLLATE NOCASE,
    descrizione VARCHAR(255) COLLATE NOCASE,
    tipo VARCHAR(10) COLLATE NOCASE,                   -- Automatico or Manuale
    versione VARCHAR(30) COLLATE NOCASE                -- general version, then archive version
);

-- RTF templates of the templates folder.
CREATE TABLE Modelli (
    modello VARCHAR(255) COLLATE NOCASE,               -- file name without .rtf
    filemodello VARCHAR(255) COLLATE NOCASE            -- file name
);

-- Findings of the client check before consolidation.
CREATE TABLE Errori (
    IDSoggetto INTEGER,                                -- person checked
    IDErrore SMALLINT,                                 -- -1 ... -19
    Errore VARCHAR(255) COLLATE NOCASE
);
