-- Euro: the currency proposed for every new service.
INSERT INTO lckValute (IDValute, Sigla, Codice, Valuta) VALUES (1, 'EUR', '242', 'Euro');
-- No currency: the services of undetermined amount, registered without one.
INSERT INTO lckValute (IDValute, Sigla, Codice, Valuta) VALUES (0, '', '', 'Nessuna');
