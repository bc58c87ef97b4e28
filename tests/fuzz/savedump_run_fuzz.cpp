// Whole runs of savedump on arbitrary save-file bytes: a run lists all 265
// lines (11434 bytes) and ends with status 0, or prints nothing and ends with
// one report on morvaine.sv; the file is never changed. The JSON mode on the
// same bytes stands for the same listing, or fails the same way.
#include <cstdint>
#include <span>
#include <string_view>

#include "savedump/savedump.h"
#include "tests/fuzz/document_check.h"
#include "tests/fuzz/sandbox.h"
#include "tests/support/document_listings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Sandbox box(true);
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  fuzz::Outcome o = box.runOn("morvaine.sv", file, [] { savedump::run(); });
  fuzz::checkProgramRun(box, o, "morvaine.sv", file, 0);
  if (o.status == 0) {
    FUZZ_CHECK(o.out.size() == 11434, "the listing has 11434 bytes");
    FUZZ_CHECK(o.out.rfind("\r\n\r\n", 0) == 0, "the listing starts with two empty lines");
  } else {
    auto rep = fuzz::lastReport(o.err);
    FUZZ_CHECK(rep && rep->file == "morvaine.sv" && rep->statement == "READ", o.err);
    FUZZ_CHECK(o.out.empty(), "a failed read prints nothing");
    FUZZ_CHECK(rep->number == 6501 || rep->number == 6419 || rep->number == 6508, o.err);
  }
  fuzz::checkDocumentRun(
      box, o, "morvaine.sv", file, [] { savedump::run(); }, document_listings::savedumpListing, 8);
  return 0;
}
