<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>C_EntryGrid5</name>
    <message>
        <source>Parâmetros Livros Fiscais</source>
        <translation>Parámetros Libros Fiscales</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón Social</translation>
    </message>
</context>
<context>
    <name>C_DetailGrid5</name>
    <message>
        <source>Parâmetros Livros Fiscais Detalhe</source>
        <translation>Detalle Parámetros Libros Fiscales</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Livros Entradas</source>
        <translation>Libros Entradas</translation>
    </message>
    <message>
        <source>Livros Saídas</source>
        <translation>Libros Salidas</translation>
    </message>
    <message>
        <source>Apuração ICMS e IPI</source>
        <translation>Liquidación ICMS e IPI</translation>
    </message>
    <message>
        <source>Notas Técnicas</source>
        <translation>Notas Técnicas</translation>
    </message>
    <message>
        <source>Importação XML</source>
        <translation>Importación XML</translation>
    </message>
    <message>
        <source>Inserir Abreviação nos Livros</source>
        <translation>Insertar Abreviatura en los Libros</translation>
    </message>
    <message>
        <source>Exibir Detalhes IPI nas Observações</source>
        <translation>Mostrar Detalles IPI en las Observaciones</translation>
    </message>
    <message>
        <source>Calcula FEEF</source>
        <translation>Calcula FEEF</translation>
    </message>
    <message>
        <source>Incluir</source>
        <translation>Incluir</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Modificar</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Detalhes Despesas DIEF</source>
        <translation>Detalles Gastos DIEF</translation>
    </message>
    <message>
        <source>Detalhes Estoque DIEF</source>
        <translation>Detalles Existencias DIEF</translation>
    </message>
    <message>
        <source>Detalhes Parâmetros Notas Técnicas</source>
        <translation>Detalles Parámetros Notas Técnicas</translation>
    </message>
    <message>
        <source>Detalhes Insumos - Escriturado</source>
        <translation>Detalles Insumos - Escriturado</translation>
    </message>
    <message>
        <source>Detalhes Insumos - Devolução</source>
        <translation>Detalles Insumos - Devolución</translation>
    </message>
</context>
</TS>
