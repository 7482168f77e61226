SELECT IDSoggetto AS idsoggetto,
       TipoSoggetto AS tiposoggetto,
       Denominazione AS denominazione,
       CASE WHEN trim(coalesce(CodiceFiscale, '')) = '' THEN PartitaIva ELSE CodiceFiscale END AS idfiscale,
       CASE WHEN TipoSoggetto = 2 THEN IndirizzoDomicilioSedeLegale || ' - ' || ComuneSedeLegale
            ELSE IndirizzoResidenza || ' - ' || ComuneResidenza END AS residenza,
       DataIdentificazione,
       PoliticamenteEsposta,
       CASE WHEN coalesce(idSoggettoRegarch, 0) > 0 THEN 1 ELSE 0 END AS SoggettoRegarch,
       StatoSoggetto
FROM Soggetto
