// The check that every plain whole-program run gets: the same program run
// with --json on a copy of the run's folder as it was before the run must
// leave that folder as it found it, end as the listing did when the listing
// failed on its input (same report and status, nothing on standard output),
// and otherwise write one document that parses, holds the values that the
// test wrote into the input file, and agrees with the listing wherever the
// listing's columns can show a value.
#pragma once

#include <map>
#include <string>

#include "tests/support/whole_program.h"

namespace testing_support {

// The folder's plain files and folders, or nothing when it holds anything
// else (a FIFO, a link) or a file this process cannot read.
std::optional<std::map<std::string, std::string>> plainContents(const std::filesystem::path& dir);

// Checks the --json run of the program (by the binary's name) on the folder
// whose contents were `before` the listing run, which gave `listing`. Failures
// are GoogleTest failures of the running test. When MORV_DOCUMENT_DIR names
// a folder, the document is left there as <program>-<n>.json, for the
// schema's validator.
void checkDocumentRun(const std::string& binary, const std::map<std::string, std::string>& before,
                      const RunResult& listing);

}  // namespace testing_support
