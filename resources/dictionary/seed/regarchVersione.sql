INSERT INTO regarchVersione (Versione) VALUES ('01.00.00');
