// The window's choice of conversion, kept between runs: the conversion that
// reads words, or the specified scan alone (exact).
#pragma once

namespace sorivant {

// False (read words) until the user chose otherwise.
bool LoadExactSetting();
void SaveExactSetting(bool exact);

}  // namespace sorivant
