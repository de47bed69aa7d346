// Quick start: read a molecular formula and weigh it.
#include <cstdio>

#include "kro/chemistry/cform.h"

int main() {
    kro::cform::TFormulaRec glucose;
    kro::cform::ReadFromString("C6 H12 O6", glucose);
    std::printf("%s= nominal mass %d, chemical weight %.3f\n",
                kro::cform::AsString(glucose, 0).c_str(),  // "C6 H12 O6 "
                kro::cform::NominalMolWgt(glucose), kro::cform::ChemMolWgt(glucose));
}
