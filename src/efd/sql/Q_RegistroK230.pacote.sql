-- K230 of the deboning and carcass orders of the block K package.
/*@inclui ordens_pacote funcao=ppl_k230*/
