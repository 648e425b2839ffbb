-- One demonstration company in São Paulo (SP).
set client_min_messages = warning;
insert into kardo_fin.cidade (id_cidade, nome, uf, codigo_municipio_ibge)
values (1, 'SAO PAULO', 'SP', '3550308')
on conflict (id_cidade) do nothing;

insert into kardo_fin.cep (cep, codigo_cidade, logradouro, bairro)
values ('01310-100', 1, 'AVENIDA PAULISTA', 'BELA VISTA')
on conflict (cep) do nothing;

insert into kardo_fis.empresa (codigo_empresa, razao_social, nome_fantasia, tipo_pessoa, cgc,
                               inscricao_estadual, inscricao_municipal, uf, cep, endereco, numero,
                               bairro, fone, e_mail, perfil_efd, versao_pref)
values (1, 'Frigorífico Vale do Tietê Ltda', 'Frigorífico Vale do Tietê', 'J', '45723174000110',
        '148257369111', '45872310', 'SP', '01310-100', 'Avenida Paulista', '2064',
        'Bela Vista', '(11) 3251-4470', 'fiscal@valedotiete.com.br', 'A', '0210')
on conflict (codigo_empresa) do nothing;
