-- Whether the category of the document under the alias "nota" switches the register "registro"
-- on (002 to 004): the switch table is read once per statement and hashed.
EXISTS (SELECT 1 FROM kardo_fis.registros_das_categorias() R WHERE R.TIPO_DOCUMENTO = /*@arg nota*/.TIPO_DOCUMENTO AND R.CATEGORIA = /*@arg nota*/.CATEGORIA AND R.REGISTROS @> ARRAY['/*@arg registro*/'])
