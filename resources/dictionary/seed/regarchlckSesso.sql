-- idSesso equals the numeric value of CodiceRegarch, row 0 serves legal persons.
INSERT INTO regarchlckSesso (idSesso, Codice, Descrizione, CodiceRegarch) VALUES (0, ' ', 'Persona giuridica', ' ');
INSERT INTO regarchlckSesso (idSesso, Codice, Descrizione, CodiceRegarch) VALUES (1, 'M', 'Maschile', '1');
INSERT INTO regarchlckSesso (idSesso, Codice, Descrizione, CodiceRegarch) VALUES (2, 'F', 'Femminile', '2');
