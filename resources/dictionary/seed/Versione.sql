INSERT INTO Versione (Versione) VALUES ('01.00.00');
