// The JSON mode of a run fuzz target's program on the same input as its
// listing: a document that parses and stands for the same listing, or, when
// the listing failed on its input, the same report and status with nothing
// on standard output; no file written either way.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tests/fuzz/sandbox.h"

namespace fuzz {

// What a document's listing is (tests/support/document_listings.h).
using Rebuild = std::string (*)(const nlohmann::json& doc);

// Checks the document run `doc` against the listing run `listing`: the
// listing rebuilt from the document must be the listing.
void checkDocument(const Sandbox& box, const Outcome& listing, const Outcome& doc,
                   const char* input, std::string_view bytes, Rebuild rebuild);

// Runs the body with --json on one input in `every` (those whose bytes hash
// to a multiple of it, so that an input always gets the same treatment) and
// checks it. Parsing a document costs more than the run that writes it
// (some 8 ms for dbdump's 250 KB of the sample database, with nlohmann/json
// at its fastest), so checking every input would cut a target's executions
// to a fraction.
template <class F>
void checkDocumentRun(Sandbox& box, const Outcome& listing, const char* input,
                      std::string_view bytes, F&& body, Rebuild rebuild, std::size_t every) {
  if (std::hash<std::string_view>{}(bytes) % every != 0) return;
  frame::Options json;
  json.json = true;
  const Outcome doc = box.runOn(input, bytes, body, json);
  checkDocument(box, listing, doc, input, bytes, rebuild);
}

}  // namespace fuzz
