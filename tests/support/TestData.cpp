// The folder of the tests' data files, given by the build.
#include "TestData.h"

namespace fixtures {

std::string test_data_file(const std::string& name)
{
    return std::string(TOVO_TEST_DATA) + "/" + name;
}

}  // namespace fixtures
