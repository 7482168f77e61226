-- Link codes are numeric texts, code 0 is never a valid link.
INSERT INTO sgnlckTipoLegame (Codice, Descrizione) VALUES ('1', 'Rappresentante legale');
INSERT INTO sgnlckTipoLegame (Codice, Descrizione) VALUES ('2', 'Delegato/procuratore');
INSERT INTO sgnlckTipoLegame (Codice, Descrizione) VALUES ('3', 'Titolare effettivo');
INSERT INTO sgnlckTipoLegame (Codice, Descrizione) VALUES ('9', 'Altro');
