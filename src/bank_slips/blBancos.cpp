/*
 * Enters the 27 bank classes in the class registry, so that they can be found there by name. One
 * function names them one after the other, and a small template checks the registry before each
 * entry, which makes a repeated call harmless.
 */
#include "bank_slips/blBancos.h"

#include "bank_slips/blCobranca.h"
#include "bank_slips/blCob707.h"
#include "bank_slips/blCob237.h"
#include "bank_slips/blCob001.h"
#include "bank_slips/blCob004.h"
#include "bank_slips/blCob275.h"
#include "bank_slips/blCob356.h"
#include "bank_slips/blCob033.h"
#include "bank_slips/blCob341.h"
#include "bank_slips/blCob453.h"
#include "bank_slips/blCob422.h"
#include "bank_slips/blCob399.h"
#include "bank_slips/blCob479.h"
#include "bank_slips/blCob409.h"
#include "bank_slips/blCob347.h"
#include "bank_slips/blCob653.h"
#include "bank_slips/blCob745.h"
#include "bank_slips/blCob748.h"
#include "bank_slips/blCob756.h"
#include "bank_slips/blCob104.h"
#include "bank_slips/blCob246.h"
#include "bank_slips/blCob212.h"
#include "bank_slips/blCob643.h"
#include "bank_slips/blCob224.h"
#include "bank_slips/blCob021.h"
#include "bank_slips/blCob604.h"
#include "bank_slips/blCob329.h"
#include "bank_slips/blCob457.h"

namespace kardo::bank_slips {

namespace {

// The registry itself is the record of what has been done: no flag is kept, and a class already
// present under T::NomeClasse is skipped. T therefore needs a NomeClasse equal to the name
// RegisterClass files it under.
template <class T>
void RegistraSeAusente() {
    if (!FindClass(QString::fromLatin1(T::NomeClasse))) RegisterClass<T>();
}

}  // namespace

// The calls run in registry order, which is not numeric: 707 and 237 come before 001. A further
// bank needs its include above and a line here; placed last, it leaves the existing order
// unchanged.
void RegistraClassesBancos() {
    RegistraSeAusente<TblBanco707>();
    RegistraSeAusente<TblBanco237>();
    RegistraSeAusente<TblBanco001>();
    RegistraSeAusente<TblBanco004>();
    RegistraSeAusente<TblBanco275>();
    RegistraSeAusente<TblBanco356>();
    RegistraSeAusente<TblBanco033>();
    RegistraSeAusente<TblBanco341>();
    RegistraSeAusente<TblBanco453>();
    RegistraSeAusente<TblBanco422>();
    RegistraSeAusente<TblBanco399>();
    RegistraSeAusente<TblBanco479>();
    RegistraSeAusente<TblBanco409>();
    RegistraSeAusente<TblBanco347>();
    RegistraSeAusente<TblBanco653>();
    RegistraSeAusente<TblBanco745>();
    RegistraSeAusente<TblBanco748>();
    RegistraSeAusente<TblBanco756>();
    RegistraSeAusente<TblBanco104>();
    RegistraSeAusente<TblBanco246>();
    RegistraSeAusente<TblBanco212>();
    RegistraSeAusente<TblBanco643>();
    RegistraSeAusente<TblBanco224>();
    RegistraSeAusente<TblBanco021>();
    RegistraSeAusente<TblBanco604>();
    RegistraSeAusente<TblBanco329>();
    RegistraSeAusente<TblBanco457>();
}

}  // namespace kardo::bank_slips
