#include "document/Module1.h"

namespace sorivant {

void Module1::LoadDictionary() {
    // Load fully first; only a good load replaces what is in force.
    Dic = sorivant::LoadDictionary(AppFolder, DicFileName);
    LoadedDicName = DicFileName;
}

}  // namespace sorivant
