-- idDocumento n has Codice n written with two digits, row 0 means no document.
INSERT INTO regarchlckDocumento (idDocumento, Codice, Descrizione) VALUES (0, ' ', 'Nessun documento');
INSERT INTO regarchlckDocumento (idDocumento, Codice, Descrizione) VALUES (1, '01', 'Carta d''identità');
INSERT INTO regarchlckDocumento (idDocumento, Codice, Descrizione) VALUES (2, '02', 'Patente di guida');
INSERT INTO regarchlckDocumento (idDocumento, Codice, Descrizione) VALUES (3, '03', 'Passaporto');
INSERT INTO regarchlckDocumento (idDocumento, Codice, Descrizione) VALUES (4, '04', 'Porto d''armi');
INSERT INTO regarchlckDocumento (idDocumento, Codice, Descrizione) VALUES (5, '05', 'Tessera postale');
INSERT INTO regarchlckDocumento (idDocumento, Codice, Descrizione) VALUES (6, '06', 'Altro documento di riconoscimento');
