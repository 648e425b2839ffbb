-- The assessment of the file: the one the window is given, in 002 to 004 the one of the window's
-- company list.
/*@in 002-004*/(/*@inclui apuracao_da_lista*/)/*@end*//*@in 005-017*/CAST(:id_apuracao_icms AS integer)/*@end*/
