// A shared library that lacks the state-registration entry point.
extern "C" __attribute__((visibility("default"))) int OutraFuncao() { return 0; }
