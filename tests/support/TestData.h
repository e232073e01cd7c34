// The tests' data files (tests/data): malformed and oversized pictures.
#ifndef TOVO_TEST_TEST_DATA_H
#define TOVO_TEST_TEST_DATA_H

#include <string>

namespace fixtures {

// The path of the named file of tests/data.
std::string test_data_file(const std::string& name);

}  // namespace fixtures

#endif
