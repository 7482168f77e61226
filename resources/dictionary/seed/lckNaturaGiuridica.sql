-- 0 none (natural persons), 10 sole trader. The id, written with four digits,
-- is the legal-form code of the suspicious-transaction report.
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (0, '', 'Nessuna');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (10, 'DI', 'Ditta individuale');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (20, 'SS', 'Società semplice');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (21, 'SNC', 'Società in nome collettivo');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (22, 'SAS', 'Società in accomandita semplice');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (23, 'STP', 'Società tra professionisti');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (30, 'SRL', 'Società a responsabilità limitata');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (31, 'SRLS', 'Società a responsabilità limitata semplificata');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (32, 'SPA', 'Società per azioni');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (33, 'SAPA', 'Società in accomandita per azioni');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (40, 'COOP', 'Società cooperativa');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (41, 'CONS', 'Consorzio');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (42, 'SCARL', 'Società consortile a responsabilità limitata');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (50, 'ASS', 'Associazione');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (51, 'FOND', 'Fondazione');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (52, 'COMIT', 'Comitato');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (60, 'ENTE', 'Ente pubblico');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (61, 'ENC', 'Ente non commerciale');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (70, 'COND', 'Condominio');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (80, 'TRUST', 'Trust');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (90, 'EST', 'Società o ente estero');
INSERT INTO lckNaturaGiuridica (IDNaturaGiuridica, SpecieGiuridica, Descrizione) VALUES (99, 'ALTRO', 'Altra forma giuridica');
