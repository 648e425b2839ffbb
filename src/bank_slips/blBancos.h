#pragma once

// The registration of the 27 bank classes, which the original's bank units did in their
// initialisation sections; the module's load step calls it.

namespace kardo::bank_slips {

// Registers every bank class in the registry's fixed order; calling it again does nothing.
void RegistraClassesBancos();

}  // namespace kardo::bank_slips
