/*
 * Checks ConsisteInscricaoEstadual, which takes a registration number and a state code and answers
 * 0 for accepted and 1 for refused. Three tables feed the parameterised suites: numbers to accept,
 * near copies with a digit changed, and numbers of zeros alone. The accepted table is used twice,
 * once as written and once with its last digit replaced by each other digit. Plain tests cover the
 * SP form with a leading P, wrong lengths and stray characters, the spelling of the state code,
 * states without a rule, and the library loaded at run time.
 */
#include "DllInscE32.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct Caso {
    const char* uf;
    const char* inscricao;
};

// GoogleTest uses this to print the parameter of a failing case; without it the report would show
// the raw bytes of the two pointers.
std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.uf << " " << c.inscricao; }

// The tables give the state first, the function takes the number first, so the two are swapped
// here.
int consiste(const Caso& c) { return ConsisteInscricaoEstadual(c.inscricao, c.uf); }

// Each entry has to end in a digit that the rule checks, because QualquerOutroUltimoDigitoRecusa
// changes it and expects a refusal. The SP form with a leading P accepts both /002 and /009 at its
// end, so it has its own test. PE appears in both its lengths, 9 digits (0321418-40) and 14
// (18.1.001.0000004-9).
const Caso kValidas[] = {
    {"SP", "110.042.490.114"},
    {"SP", "110042490114"},
    {"SP", "125.017.450.113"},
    {"SP", "734.000.914.114"},
    {"SP", "111.000.090.005"},
    {"MS", "28312309-5"},
    {"MS", "285002716"},
    {"MS", "281000000"},
    {"MT", "0013000001-9"},
    {"MT", "00132495724"},
    {"MT", "13.123.456-0"},
    {"MT", "00100000100"},
    {"PE", "0321418-40"},
    {"PE", "0181123-15"},
    {"PE", "1000007-03"},
    {"PE", "18.1.001.0000004-9"},
    {"PE", "18100118700085"},
    {"PE", "18100100000031"},
    {"PE", "18100100000090"},
    {"SC", "251.040.852"},
    {"SC", "254.839.720"},
    {"SC", "251.000.060"},
    {"RS", "224/3658792"},
    {"RS", "096/0071040"},
    {"RS", "096/1000040"},
    {"BA", "123456-63"},
    {"BA", "612345-57"},
    {"BA", "901000-39"},
    {"BA", "071234-58"},
    {"BA", "1000003-06"},
    {"BA", "1234567-48"},
    {"BA", "1623456-51"},
    {"BA", "0712345-00"},
    {"BA", "2812345-78"},
    {"PR", "123.45678-50"},
    {"PR", "90111023-92"},
    {"PR", "10000013-05"},
    {"MG", "062.307.904/0081"},
    {"MG", "702.123.456/0071"},
    {"MG", "313.100.009/0108"},
};

const Caso kAlteradas[] = {
    {"SP", "110.042.491.114"},
    {"SP", "110.042.490.115"},
    {"SP", "110.042.490.104"},
    {"SP", "P-01100424.4/002"},
    {"SP", "P-01100434.3/002"},
    {"MS", "28312319-5"},
    {"MS", "28312309-6"},
    {"MT", "0013000011-9"},
    {"MT", "0013000001-8"},
    {"PE", "0321418-41"},
    {"PE", "0321418-50"},
    {"PE", "0321419-40"},
    {"PE", "18.1.001.0000005-9"},
    {"PE", "18.1.001.0000004-8"},
    {"SC", "251.040.853"},
    {"SC", "252.040.852"},
    {"RS", "224/3658793"},
    {"RS", "225/3658792"},
    {"BA", "123456-64"},
    {"BA", "123456-73"},
    {"BA", "612345-58"},
    {"BA", "1000003-16"},
    {"BA", "1000004-06"},
    {"BA", "1623456-52"},
    {"PR", "123.45678-51"},
    {"PR", "123.45678-60"},
    {"PR", "123.45679-50"},
    {"MG", "062.307.904/0082"},
    {"MG", "062.307.904/0091"},
    {"MG", "062.307.905/0081"},
};

// Zeros alone, in the punctuation of each state; states without a rule of their own too.
const Caso kZeradas[] = {
    {"SP", "000.000.000.000"}, {"MS", "00000000-0"}, {"MT", "0000000000-0"}, {"PE", "0000000-00"},
    {"SC", "000.000.000"},     {"RS", "000/0000000"}, {"BA", "000000-00"},   {"PR", "000.00000-00"},
    {"MG", "000.000.000/0000"}, {"RJ", "00.000.00-0"}, {"GO", "00.000.000-0"}, {"SP", "0"},
};

class Zeradas : public ::testing::TestWithParam<Caso> {};

TEST_P(Zeradas, SaoRecusadas)
{
    EXPECT_EQ(consiste(GetParam()), 1);
}

INSTANTIATE_TEST_SUITE_P(PorEstado, Zeradas, ::testing::ValuesIn(kZeradas));

class Validas : public ::testing::TestWithParam<Caso> {};

TEST_P(Validas, SaoAceitas)
{
    EXPECT_EQ(consiste(GetParam()), 0);
}

TEST_P(Validas, QualquerOutroUltimoDigitoRecusa)
{
    std::string alterada = GetParam().inscricao;
    const char original = alterada.back();
    for (char d = '0'; d <= '9'; ++d) {
        if (d == original) continue;
        alterada.back() = d;
        EXPECT_EQ(ConsisteInscricaoEstadual(alterada.c_str(), GetParam().uf), 1) << alterada;
    }
}

INSTANTIATE_TEST_SUITE_P(PorEstado, Validas, ::testing::ValuesIn(kValidas));

class Alteradas : public ::testing::TestWithParam<Caso> {};

TEST_P(Alteradas, SaoRecusadas)
{
    EXPECT_EQ(consiste(GetParam()), 1);
}

INSTANTIATE_TEST_SUITE_P(PorEstado, Alteradas, ::testing::ValuesIn(kAlteradas));

TEST(ConsisteInscricaoEstadual, ProdutorRuralSP)
{
    EXPECT_EQ(ConsisteInscricaoEstadual("P-01100424.3/002", "SP"), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual("P011004243002", "SP"), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual("P-02123456.1/003", "SP"), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual("P-01100424.3/009", "SP"), 0);
    std::string alterada = "P-01100424.3/002";
    for (char d = '0'; d <= '9'; ++d) {
        if (d == '3') continue;
        // Position 11 is the digit after the dot: 3 is accepted and the nine others are refused.
        alterada[11] = d;
        EXPECT_EQ(ConsisteInscricaoEstadual(alterada.c_str(), "SP"), 1) << alterada;
    }
}

TEST(ConsisteInscricaoEstadual, TamanhoErradoOuLetrasRecusam)
{
    // The SC entry 251O40852 has the letter O in place of a zero. In the last entry the literal is
    // split because \xE7 would otherwise take the digits after it into the same escape.
    const Caso casos[] = {
        {"SP", "11004249011"},   {"SP", "1100424901140"}, {"SP", "P11004243002"},
        {"SP", "X011004243002"}, {"SP", "p011004243002"}, {"MS", "2831230950"},
        {"MT", "30000019"},      {"MT", "000130000019"},  {"PE", "03214184"},
        {"PE", "1810010000004"}, {"SC", "25104085"},      {"RS", "22436587920"},
        {"BA", "1234566"},       {"BA", "1000003060"},    {"PR", "123456785"},
        {"MG", "062307904008"},  {"MG", "PR062307904"},   {"SC", "251O40852"},
        {"SC", ""},              {"SP", "ISENTO"},        {"SP", "isento"},
        {"SC", "251\xE7" "40852"},
    };
    for (const Caso& c : casos) EXPECT_EQ(consiste(c), 1) << c;
}

TEST(ConsisteInscricaoEstadual, SiglaDoEstado)
{
    EXPECT_EQ(ConsisteInscricaoEstadual("251040852", "sc"), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual("251040852", " SC "), 0);
    EXPECT_EQ(ConsisteInscricaoEstadual("251040852", ""), 1);
    // An unknown code is refused, unlike RJ or GO, which have no rule and accept 123 in the next
    // test. SCX shows that the whole code counts and not just its first two letters.
    EXPECT_EQ(ConsisteInscricaoEstadual("251040852", "XX"), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual("251040852", "EX"), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual("251040852", "SCX"), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual(nullptr, "SC"), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual("251040852", nullptr), 1);
}

TEST(ConsisteInscricaoEstadual, EstadoSemRegraAceitaQualquerNumero)
{
    for (const char* uf : {"RJ", "GO", "DF", "AM", "TO"}) {
        EXPECT_EQ(ConsisteInscricaoEstadual("123", uf), 0) << uf;
        EXPECT_EQ(ConsisteInscricaoEstadual("", uf), 0) << uf;
    }
}

TEST(ConsisteInscricaoEstadual, CarregadaPorCaminhoComDlopen)
{
    void* biblioteca = dlopen(DLLINSCE32_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << dlerror();
    using Entrada = int (*)(const char*, const char*);
    auto entrada = reinterpret_cast<Entrada>(dlsym(biblioteca, "ConsisteInscricaoEstadual"));
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada("110.042.490.114", "SP"), 0);
    EXPECT_EQ(entrada("110.042.490.115", "SP"), 1);
    // The lookup has to fail: regraSP must not be exported by the library.
    EXPECT_EQ(dlsym(biblioteca, "regraSP"), nullptr);
    // entrada points into the library, so its calls have to come before this.
    dlclose(biblioteca);
}

}  // namespace
