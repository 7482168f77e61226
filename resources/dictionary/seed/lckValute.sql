-- Euro: the currency proposed for every new service.
INSERT INTO lckValute (IDValute, Sigla, Codice, Valuta) VALUES (1, 'EUR', '242', 'Euro');
