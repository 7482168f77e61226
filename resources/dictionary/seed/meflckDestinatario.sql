-- Addressees of the ministry communications.
INSERT INTO meflckDestinatario (idDestinatario, Descrizione) VALUES (1, 'Ministero dell''Economia e delle Finanze - Dipartimento del Tesoro - Direzione V - Ufficio V');
INSERT INTO meflckDestinatario (idDestinatario, Descrizione) VALUES (2, 'Ragioneria Territoriale dello Stato competente per territorio');
