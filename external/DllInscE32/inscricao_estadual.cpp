#include "DllInscE32.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

constexpr int kValida = 0;
constexpr int kInvalida = 1;

using Regra = bool (*)(std::string_view);

int digito(char c) { return c - '0'; }

bool soDigitos(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Sum of the first digits of s, each times its weight.
int somaPonderada(std::string_view s, std::initializer_list<int> pesos)
{
    int soma = 0;
    std::size_t i = 0;
    for (int peso : pesos) soma += digito(s[i++]) * peso;
    return soma;
}

// Weights falling from `maior` down to 2 over the first digits of s.
int somaDecrescente(std::string_view s, int maior)
{
    int soma = 0;
    for (int peso = maior, i = 0; peso >= 2; --peso, ++i) soma += digito(s[std::size_t(i)]) * peso;
    return soma;
}

// The usual modulo-11 digit: remainders 0 and 1 give 0.
int modulo11(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool confere(std::string_view s, std::size_t posicao, int dv) { return digito(s[posicao]) == dv; }

// SP, commerce and industry: 12 digits, check digits in positions 9 and 12; the digit is the
// units of the remainder.
bool regraSP(std::string_view s)
{
    if (s.size() == 13 && s[0] == 'P') {
        // Rural producer: P, then 0MMMSSSS D SSS; one check digit over the 8 digits after P.
        const std::string_view n = s.substr(1);
        if (!soDigitos(n)) return false;
        return confere(n, 8, somaPonderada(n, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10);
    }
    if (s.size() != 12 || !soDigitos(s)) return false;
    return confere(s, 8, somaPonderada(s, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10)
        && confere(s, 11, somaPonderada(s, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10);
}

// MS and SC: 9 digits, weights 9 to 2.
bool regraNoveDigitos(std::string_view s)
{
    if (s.size() != 9 || !soDigitos(s)) return false;
    return confere(s, 8, modulo11(somaDecrescente(s, 9)));
}

// MT: up to 11 digits (the current numbers have 9), zero-filled on the left to 11.
bool regraMT(std::string_view s)
{
    if (s.size() < 9 || s.size() > 11 || !soDigitos(s)) return false;
    const std::string n = std::string(11 - s.size(), '0') + std::string(s);
    return confere(n, 10, modulo11(somaPonderada(n, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// PE: the eFisco number (7 digits and two check digits) or the old 14-digit CACEPE number.
bool regraPE(std::string_view s)
{
    if (!soDigitos(s)) return false;
    if (s.size() == 9)
        return confere(s, 7, modulo11(somaDecrescente(s, 8))) && confere(s, 8, modulo11(somaDecrescente(s, 9)));
    if (s.size() == 14) {
        int dv = 11 - somaPonderada(s, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        if (dv > 9) dv -= 10;
        return confere(s, 13, dv);
    }
    return false;
}

// RS: 10 digits, municipality code in the first three.
bool regraRS(std::string_view s)
{
    if (s.size() != 10 || !soDigitos(s)) return false;
    return confere(s, 9, modulo11(somaPonderada(s, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// BA: 8 or 9 digits; the last check digit is computed first and enters the other. The first
// digit (8 digits) or the second (9 digits) chooses modulo 10 or 11.
bool regraBA(std::string_view s)
{
    if ((s.size() != 8 && s.size() != 9) || !soDigitos(s)) return false;
    const int tamanho = int(s.size());
    const int seletor = digito(s[tamanho == 8 ? 0 : 1]);
    const bool usaModulo11 = seletor == 6 || seletor == 7 || seletor == 9;
    auto calcula = [usaModulo11](int soma) {
        if (usaModulo11) return modulo11(soma);
        const int resto = soma % 10;
        return resto == 0 ? 0 : 10 - resto;
    };
    std::string n(s.substr(0, std::size_t(tamanho - 2)));
    const int segundo = calcula(somaDecrescente(n, tamanho - 1));
    n += char('0' + segundo);
    const int primeiro = calcula(somaDecrescente(n, tamanho));
    return confere(s, std::size_t(tamanho - 2), primeiro) && confere(s, std::size_t(tamanho - 1), segundo);
}

// PR: 8 digits and two check digits.
bool regraPR(std::string_view s)
{
    if (s.size() != 10 || !soDigitos(s)) return false;
    return confere(s, 8, modulo11(somaPonderada(s, {3, 2, 7, 6, 5, 4, 3, 2})))
        && confere(s, 9, modulo11(somaPonderada(s, {4, 3, 2, 7, 6, 5, 4, 3, 2})));
}

// MG: municipality (3), number (6), order (2), two check digits. The first is a modulo-10
// digit over the number with a 0 after the municipality, weights 1 and 2 alternating, adding
// the digits of the products.
bool regraMG(std::string_view s)
{
    if (s.size() != 13 || !soDigitos(s)) return false;
    const std::string igualado = std::string(s.substr(0, 3)) + '0' + std::string(s.substr(3, 8));
    int soma = 0;
    for (std::size_t i = 0; i < igualado.size(); ++i) {
        const int produto = digito(igualado[i]) * (i % 2 == 0 ? 1 : 2);
        soma += produto / 10 + produto % 10;
    }
    const int primeiro = (10 - soma % 10) % 10;
    return confere(s, 11, primeiro)
        && confere(s, 12, modulo11(somaPonderada(s, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

// States without rules here have no entry and are taken as valid.
struct Estado {
    const char* uf;
    Regra regra;
};

constexpr Estado kEstados[] = {
    {"AC", nullptr}, {"AL", nullptr}, {"AM", nullptr}, {"AP", nullptr}, {"BA", regraBA},
    {"CE", nullptr}, {"DF", nullptr}, {"ES", nullptr}, {"GO", nullptr}, {"MA", nullptr},
    {"MG", regraMG}, {"MS", regraNoveDigitos}, {"MT", regraMT}, {"PA", nullptr}, {"PB", nullptr},
    {"PE", regraPE}, {"PI", nullptr}, {"PR", regraPR}, {"RJ", nullptr}, {"RN", nullptr},
    {"RO", nullptr}, {"RR", nullptr}, {"RS", regraRS}, {"SC", regraNoveDigitos}, {"SE", nullptr},
    {"SP", regraSP}, {"TO", nullptr},
};

const Estado* procuraEstado(const char* uf)
{
    std::string_view texto(uf);
    while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
    while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
    std::string sigla;
    for (char c : texto) sigla += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    for (const Estado& e : kEstados)
        if (sigla == e.uf) return &e;
    return nullptr;
}

// The number without its punctuation; letters and everything else stay and fail the rules.
std::string semPontuacao(const char* inscricao)
{
    std::string s;
    for (const char* p = inscricao; *p; ++p)
        if (!std::strchr(".-/ ", *p)) s += *p;
    return s;
}

}  // namespace

extern "C" int ConsisteInscricaoEstadual(const char* inscricao, const char* uf)
{
    if (!inscricao || !uf) return kInvalida;
    const Estado* estado = procuraEstado(uf);
    if (!estado) return kInvalida;
    const std::string numero = semPontuacao(inscricao);
    // Zeros alone pass several check-digit rules, but no state issues such a number.
    if (!numero.empty() && numero.find_first_not_of('0') == std::string::npos) return kInvalida;
    if (!estado->regra) return kValida;
    return estado->regra(numero) ? kValida : kInvalida;
}
