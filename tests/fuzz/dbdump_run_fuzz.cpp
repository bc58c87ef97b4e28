// Whole runs of dbdump on arbitrary database bytes, the text-store walk
// included: a run that fails on "mv.dat" prints nothing and creates no
// "temp"; any other run leaves "temp" holding one six-character number
// record; "mv.dat" is never changed. The JSON mode on the same bytes writes
// no file and stands for the same listing, or fails the same way.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dbdump/dbdump.h"
#include "tests/fuzz/document_check.h"
#include "tests/fuzz/sandbox.h"
#include "tests/support/document_listings.h"
#include "tests/support/fault_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Sandbox box(true);
  const fuzz::EmptiedAtEnd emptied;  // "temp" comes and goes
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  fuzz::Outcome o = box.runOn("mv.dat", file, [] { dbdump::run(); });
  fuzz::checkProgramRun(box, o, "mv.dat", file, 1);
  auto rep = fuzz::lastReport(o.err);
  auto temp = box.get("temp");
  if (rep && rep->file == "mv.dat") {
    FUZZ_CHECK(rep->statement == "READ", o.err);
    FUZZ_CHECK(o.out.empty(), "a failed read prints nothing");
    FUZZ_CHECK(!temp, "temp is opened after the database is read");
  } else {
    FUZZ_CHECK(temp && fault_runs::isNumberRecord(*temp), temp ? *temp : std::string("no temp"));
    FUZZ_CHECK(!o.out.empty() && o.out.substr(o.out.size() - 2) == "\r\n", o.err);
  }
  fuzz::checkDocumentRun(
      box, o, "mv.dat", file, [] { dbdump::run(); }, document_listings::dbdumpListing, 64);
  return 0;
}
