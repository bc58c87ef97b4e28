// Whole runs of maplist on arbitrary text-database bytes: a run lists and
// ends with the STOP line and status 0, or ends with status 1 before its
// first console byte, since all reading comes before the listing; the file
// is never changed. Inputs may start with a block prefix (sandbox.h): a long
// header line that puts the sections across the end of a read block. The
// JSON mode on the same bytes stands for the same listing, or fails the same
// way; so does the drawing (--dot), which is a graph of well-formed lines.
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "maplist/maplist.h"
#include "tests/fuzz/document_check.h"
#include "tests/fuzz/sandbox.h"
#include "tests/support/document_listings.h"

namespace {

// Takes a node's name ("L" or "R" and a number) from the front of `line`;
// empty when there is none.
std::string_view takeName(std::string_view& line) {
  std::size_t n = 1;
  if (line.empty() || (line[0] != 'L' && line[0] != 'R')) return {};
  while (n < line.size() && line[n] >= '0' && line[n] <= '9') ++n;
  if (n == 1) return {};
  const std::string_view name = line.substr(0, n);
  line.remove_prefix(n);
  return name;
}

// Takes a quoted label from the front of `line`, a backslash escaping the
// byte after it; false when it is not one.
bool takeLabel(std::string_view& line) {
  if (!line.starts_with("[label=\"")) return false;
  for (std::size_t i = 8; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '"') {
      line.remove_prefix(i + 1);
      return true;
    }
  }
  return false;
}

// The drawing: "digraph map {", then a line for each node and edge, and
// "}"; printable ASCII and line feeds only, every node named once and every
// edge between nodes named before it, from a location.
void checkDrawing(std::string_view out) {
  FUZZ_CHECK(out.starts_with("digraph map {\n") && out.ends_with("\n}\n"),
             "the drawing is one graph");
  for (const char c : out) {
    FUZZ_CHECK(c == '\n' || (c >= 0x20 && c < 0x7F), "the drawing is printable ASCII");
  }
  std::set<std::string_view> nodes;
  std::string_view rest = out.substr(14, out.size() - 16);
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
    FUZZ_CHECK(line.starts_with("  "), line);
    line.remove_prefix(2);
    const std::string_view from = takeName(line);
    FUZZ_CHECK(!from.empty(), line);
    std::string_view to;
    if (line.starts_with(" -> ")) {
      line.remove_prefix(4);
      to = takeName(line);
      FUZZ_CHECK(from[0] == 'L' && nodes.count(from) == 1 && nodes.count(to) == 1,
                 "an edge from a location to a node named before it");
    } else {
      FUZZ_CHECK(nodes.insert(from).second, "a node named once");
    }
    FUZZ_CHECK(line.starts_with(" "), line);
    line.remove_prefix(1);
    FUZZ_CHECK(takeLabel(line), line);
    FUZZ_CHECK(line == "];" || (to.empty() && (from[0] == 'R' || from == "L0") &&
                                line == ", shape=box, style=dashed];"),
               line);
  }
}

}  // namespace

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
  // The drawing, on another share of the inputs than the document's.
  if (std::hash<std::string_view>{}(file) % 8 == 1) {
    frame::Options dot;
    dot.dot = true;
    const fuzz::Outcome d = box.runOn(
        "morvdat.asc", file, [] { maplist::run(); }, dot);
    fuzz::checkProgramRun(box, d, "morvdat.asc", file, 0);
    if (o.status != 0 && o.out.empty()) {
      FUZZ_CHECK(d.status == o.status && d.err == o.err && d.out.empty(), d.err);
    } else {
      FUZZ_CHECK(d.status == 0 && d.err == o.err, d.err);
      checkDrawing(d.out);
    }
  }
  fuzz::checkDocumentRun(
      box, o, "morvdat.asc", file, [] { maplist::run(); }, document_listings::maplistListing, 8);
  return 0;
}
