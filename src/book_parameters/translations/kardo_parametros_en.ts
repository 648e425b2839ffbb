<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>C_EntryGrid5</name>
    <message>
        <source>Parâmetros Livros Fiscais</source>
        <translation>Fiscal Book Parameters</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
</context>
<context>
    <name>C_DetailGrid5</name>
    <message>
        <source>Parâmetros Livros Fiscais Detalhe</source>
        <translation>Fiscal Book Parameters Detail</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Livros Entradas</source>
        <translation>Inbound Books</translation>
    </message>
    <message>
        <source>Livros Saídas</source>
        <translation>Outbound Books</translation>
    </message>
    <message>
        <source>Apuração ICMS e IPI</source>
        <translation>ICMS and IPI Assessment</translation>
    </message>
    <message>
        <source>Notas Técnicas</source>
        <translation>Technical Notes</translation>
    </message>
    <message>
        <source>Importação XML</source>
        <translation>XML Import</translation>
    </message>
    <message>
        <source>Inserir Abreviação nos Livros</source>
        <translation>Insert Abbreviation in the Books</translation>
    </message>
    <message>
        <source>Exibir Detalhes IPI nas Observações</source>
        <translation>Show IPI Details in the Remarks</translation>
    </message>
    <message>
        <source>Calcula FEEF</source>
        <translation>Calculate FEEF</translation>
    </message>
    <message>
        <source>Incluir</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Detalhes Despesas DIEF</source>
        <translation>DIEF Expense Details</translation>
    </message>
    <message>
        <source>Detalhes Estoque DIEF</source>
        <translation>DIEF Stock Details</translation>
    </message>
    <message>
        <source>Detalhes Parâmetros Notas Técnicas</source>
        <translation>Technical Note Parameter Details</translation>
    </message>
    <message>
        <source>Detalhes Insumos - Escriturado</source>
        <translation>Input Details - Booked</translation>
    </message>
    <message>
        <source>Detalhes Insumos - Devolução</source>
        <translation>Input Details - Return</translation>
    </message>
</context>
</TS>
