#pragma once

// Check of a state registration (inscrição estadual) by the published check-digit rules of
// its state. Both texts zero-terminated, Windows-1252. Returns 0 when valid, 1 when invalid.
#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) int ConsisteInscricaoEstadual(const char* inscricao, const char* uf);

#ifdef __cplusplus
}
#endif
