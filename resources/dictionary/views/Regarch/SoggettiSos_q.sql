SELECT ID AS id,
       PROG_SOGGETTO,
       id_sosSegnalazione,
       soggettoprimario,
       coalesce(CODICE_FISCALE, '') AS CODICE_FISCALE,
       CASE WHEN trim(coalesce(NATURA_GIURIDICA, '')) = 'PF' THEN coalesce(PF_IND_DENOM, '')
            ELSE coalesce(NPF_SEDELEG_IND_DEN, coalesce(PF_IND_DENOM, '')) END AS PF_IND_DENOM,
       CASE WHEN trim(coalesce(NATURA_GIURIDICA, '')) = 'PF'
            THEN trim(coalesce(PF_COGNOME, '') || ' ' || coalesce(PF_NOME, ''))
            ELSE coalesce(NPF_DENOMINAZIONE, '') END AS DENOMINAZIONE
FROM sosSOGGETTO
