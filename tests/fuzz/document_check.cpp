/*
 * Compares a JSON run with its listing run: both must fail alike, or the parsed document must
 * rebuild the listing byte for byte.
 */
#include "tests/fuzz/document_check.h"

namespace fuzz {

FUZZ_UNTRACED void checkDocument(const Sandbox& box, const Outcome& listing, const Outcome& doc,
                                 const char* input, std::string_view bytes, Rebuild rebuild) {
  checkProgramRun(box, doc, input, bytes, 0);
  // A listing that failed after printing something goes on below: its document must still end with
  // status 0 and the same error text.
  if (listing.status != 0 && listing.out.empty()) {
    FUZZ_CHECK(doc.status == listing.status && doc.err == listing.err, doc.err);
    FUZZ_CHECK(doc.out.empty(), "a failed document run prints nothing");
    return;
  }
  FUZZ_CHECK(doc.status == 0 && doc.err == listing.err, doc.err);
  FUZZ_CHECK(!doc.out.empty() && doc.out.back() == '\n', "the document ends with its newline");
  // With exceptions off, a syntax error yields a discarded value, not a throw.
  const nlohmann::json parsed = nlohmann::json::parse(doc.out, nullptr, false);
  FUZZ_CHECK(!parsed.is_discarded(), "the document parses");
  std::string want;
  try {
    want = rebuild(parsed);
  } catch (const nlohmann::json::exception& e) {
    failCheck("the document has the members of its schema", e.what(), __FILE__, __LINE__);
  }
  FUZZ_CHECK(want == listing.out, "the document's values are the listing's");
}

}  // namespace fuzz
