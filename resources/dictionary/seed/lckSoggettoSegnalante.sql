-- Kinds of reporting party among the professions.
INSERT INTO lckSoggettoSegnalante (idSoggettoSegnalante, Codice, Descrizione) VALUES (1, 'DCEC', 'Dottore commercialista ed esperto contabile');
INSERT INTO lckSoggettoSegnalante (idSoggettoSegnalante, Codice, Descrizione) VALUES (2, 'CDL', 'Consulente del lavoro');
INSERT INTO lckSoggettoSegnalante (idSoggettoSegnalante, Codice, Descrizione) VALUES (3, 'AVV', 'Avvocato');
INSERT INTO lckSoggettoSegnalante (idSoggettoSegnalante, Codice, Descrizione) VALUES (4, 'NOT', 'Notaio');
INSERT INTO lckSoggettoSegnalante (idSoggettoSegnalante, Codice, Descrizione) VALUES (5, 'REV', 'Revisore legale');
INSERT INTO lckSoggettoSegnalante (idSoggettoSegnalante, Codice, Descrizione) VALUES (6, 'SREV', 'Società di revisione');
