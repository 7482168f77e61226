-- 0 none, 2 direct (code A), ids from 3 on are indirect and need no document.
-- Id 1 is left unused on purpose.
INSERT INTO regarchlckIdentificazione (IDIdentificazione, Codice, Descrizione) VALUES (0, '0', 'Non indicata');
INSERT INTO regarchlckIdentificazione (IDIdentificazione, Codice, Descrizione) VALUES (2, 'A', 'Identificazione diretta');
INSERT INTO regarchlckIdentificazione (IDIdentificazione, Codice, Descrizione) VALUES (3, 'B', 'Intermediario bancario o finanziario');
INSERT INTO regarchlckIdentificazione (IDIdentificazione, Codice, Descrizione) VALUES (4, 'C', 'Altro professionista');
INSERT INTO regarchlckIdentificazione (IDIdentificazione, Codice, Descrizione) VALUES (5, 'D', 'Pubblico ufficiale');
