-- A Brazilian participant of the 0150 work table T (country 1058, or none) without city or address.
ltrim(coalesce(nullif(btrim(T.CODIGO_PAIS_DEST), ''), '1058'), '0') = '1058'
   AND (nullif(btrim(T.CODIGO_MUNICIPIO_DEST), '') IS NULL OR nullif(btrim(T.LOGRADOURO_DEST), '') IS NULL)
