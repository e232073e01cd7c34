// What the code under test writes to stdout or stderr, captured from the
// object's making to text().
//
//   fixtures::CapturedOutput said(stderr);
//   EXPECT_FALSE(start());
//   EXPECT_EQ(said.text(), "tovo: board.bmp: ...\n");
//
// NOTES: the stream's descriptor writes to a file of a TemporaryFolder, in
// $TMPDIR, meanwhile. A run that crashes or is stopped midway leaves that
// file where whoever set $TMPDIR cleans up; GoogleTest's own capture always
// writes to /tmp. The destructor gives the stream back if text() did not.
#ifndef TOVO_TEST_CAPTURED_OUTPUT_H
#define TOVO_TEST_CAPTURED_OUTPUT_H

#include <cstdio>  // Required for: FILE
#include <string>

#include "TemporaryFolder.h"

namespace fixtures {

class CapturedOutput {
public:
    explicit CapturedOutput(std::FILE* stream);
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Gives the stream back and returns what was written to it; empty once
    // taken, or when the capture could not start.
    std::string text();

private:
    void give_back();

    std::FILE* stream;
    TemporaryFolder folder{"output"};
    int saved = -1;  // the stream's own descriptor, kept meanwhile
};

}  // namespace fixtures

#endif  // TOVO_TEST_CAPTURED_OUTPUT_H
