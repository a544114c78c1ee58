/*
 * Runs every data check against standard output, adds a closing verdict and reduces the failure
 * count to 0 or 1.
 */
#include <iostream>

#include "app/DataCheck.h"
#include "app/GameApp.h"

namespace app {

int CheckData() {
    const int failures = RunDataChecks(std::cout);
    if (failures)
        std::cout << "check-data: " << failures << " problem(s)\n";
    else
        std::cout << "check-data: all good\n";
    std::cout.flush();
    return failures ? 1 : 0;
}

}  // namespace app
