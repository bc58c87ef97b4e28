// Whole runs of maplist on arbitrary text-database bytes: a run lists and
// ends with the STOP line and status 0, or ends with status 1 before its
// first console byte, since all reading comes before the listing; the file
// is never changed. Inputs may start with a block prefix (sandbox.h): a long
// header line that puts the sections across the end of a read block. The
// JSON mode on the same bytes stands for the same listing, or fails the same
// way.
#include <cstdint>
#include <span>
#include <string_view>

#include "maplist/maplist.h"
#include "tests/fuzz/document_check.h"
#include "tests/fuzz/sandbox.h"
#include "tests/support/document_listings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Sandbox box(true);
  const std::string bytes = fuzz::withBlockPrefix(std::span(data, size), fuzz::headerLine);
  const std::string_view file = bytes;
  fuzz::Outcome o = box.runOn("morvdat.asc", file, [] { maplist::run(); });
  fuzz::checkProgramRun(box, o, "morvdat.asc", file, 0);
  if (o.status == 0) {
    constexpr std::string_view stop = "Stop - Program terminated.\r\n";
    const std::string_view out = o.out;
    FUZZ_CHECK(out == stop || (out.size() >= stop.size() + 4 &&
                               out.substr(out.size() - stop.size() - 4) ==
                                   std::string("\r\n") + std::string(stop) + "\r\n"),
               "the listing ends with the STOP line");
  } else if (auto rep = fuzz::lastReport(o.err)) {
    FUZZ_CHECK(rep->file == "morvdat.asc" && rep->statement == "READ", o.err);
    FUZZ_CHECK(o.out.empty(), "a failed read prints nothing");
  }
  fuzz::checkDocumentRun(
      box, o, "morvdat.asc", file, [] { maplist::run(); }, document_listings::maplistListing, 8);
  return 0;
}
