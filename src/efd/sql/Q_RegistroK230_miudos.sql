-- K230 of the offal orders of the block K package, written before the others.
/*@inclui ordens_pacote funcao=ppl_k230_miudos*/
