// Writers of the invented sample files: each builds one file's bytes.
#pragma once

#include <string>
#include <vector>

namespace samples {

using Bytes = std::vector<unsigned char>;

// examples/morvaine.sv: a save record of varied values.
Bytes sampleSave();
// examples/mv.dat: a compiled database whose link chain shows every drawing rule.
Bytes sampleDatabase();

}  // namespace samples
