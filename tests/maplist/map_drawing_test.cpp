// maplist --dot: the graph that the real program writes, read back by the
// layout program `dot` itself (skipped where it is not installed), holds a
// node for every location and an edge for every travel row with the labels
// that the file gave; the run is all or nothing, and only reads its input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/maplist/text_database_file.h"
#include "tests/support/whole_program.h"

namespace {

using namespace maplist_test;
using nlohmann::json;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

namespace fs = std::filesystem;

// The layout program on PATH, or empty.
std::string layoutProgram() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view rest = path;
  while (true) {
    const std::size_t colon = rest.find(':');
    const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / "dot";
    std::error_code e;
    if (!rest.substr(0, colon).empty() && fs::is_regular_file(candidate, e)) {
      return candidate.string();
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

#define SKIP_WITHOUT_LAYOUT_PROGRAM()                                                \
  if (layoutProgram().empty())                                                       \
  GTEST_SKIP() << "the layout program 'dot' (Debian's graphviz) is not on PATH, so " \
                  "the graph cannot be read back"

RunResult runDot(const std::string& file, std::vector<std::string> args = {"--dot"}) {
  TempDir dir;
  dir.write("morvdat.asc", file);
  RunOptions o;
  o.args = std::move(args);
  return testing_support::runIn(MAPLIST_BIN, dir, o);
}

// What the layout program makes of the graph, in one of its output formats.
std::string laidOut(const std::string& graph, const std::string& format) {
  TempDir dir;
  RunOptions o;
  o.args = {"-T" + format};
  o.stdinBytes = graph;
  const RunResult r = testing_support::runIn(layoutProgram(), dir, o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "the layout program warns about the graph";
  return r.out;
}

// A label as it is drawn: printable ASCII as it is, a backslash twice, any
// other byte as \xHH.
std::string drawn(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\\') {
      s += "\\\\";
    } else if (b >= 0x20 && b < 0x7F) {
      s += c;
    } else {
      static const char hex[] = "0123456789ABCDEF";
      s += "\\x";
      s += hex[b >> 4];
      s += hex[b & 0xF];
    }
  }
  return s;
}

struct Node {
  std::string label;   // as drawn
  bool apart = false;  // drawn as a dashed box, as a number that names no location
  bool operator==(const Node&) const = default;
};
struct Edge {
  std::string from, to, label;
  auto operator<=>(const Edge&) const = default;
};
using Edges = std::multiset<Edge>;  // the layout program keeps them by node
struct Drawing {
  std::map<std::string, Node> nodes;
  Edges edges;
};

std::ostream& operator<<(std::ostream& o, const Node& n) {
  return o << "{" << n.label << (n.apart ? ", apart}" : "}");
}
std::ostream& operator<<(std::ostream& o, const Edge& e) {
  return o << e.from << " -> " << e.to << " [" << e.label << "]";
}

// A label of the graph as the layout program draws it: a backslash that
// stands before another is the one drawn (the graph writes no other escape).
std::string asDrawn(const std::string& label) {
  std::string s;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '\\') {
      EXPECT_TRUE(i + 1 < label.size() && label[i + 1] == '\\') << label;
      ++i;
    }
    if (i < label.size()) s += label[i];
  }
  return s;
}

// The nodes and edges of the graph, as the layout program reads it.
Drawing readBack(const std::string& graph) {
  const json doc = json::parse(laidOut(graph, "json"));
  Drawing d;
  std::vector<std::string> names;
  for (const json& o : doc.value("objects", json::array())) {
    const std::string name = o.at("name");
    Node n{asDrawn(o.at("label")),
           o.value("shape", "") == "box" && o.value("style", "") == "dashed"};
    EXPECT_TRUE(d.nodes.emplace(name, n).second) << "node " << name << " twice";
    names.push_back(name);
  }
  for (const json& e : doc.value("edges", json::array())) {
    d.edges.insert({names.at(e.at("tail")), names.at(e.at("head")), asDrawn(e.at("label"))});
  }
  return d;
}

// The bytes of a description that need escapes: a quote, a backslash, a
// control byte and bytes from 0x80 up; and a word with the same.
const std::string wildDesc = "Ledge \"over\" a \\river\\.\x01\t\xe9\x80\xff";
const std::string wildWord = "\"\\\x07\xff";

TEST(MaplistDrawing, EveryLocationIsANodeAndEveryRowAnEdgeWithTheFilesLabels) {
  SKIP_WITHOUT_LAYOUT_PROGRAM();
  TextDatabaseFile f;
  f.longDesc = {numbered(7, wildDesc), numbered(3, "Hut.   "), numbered(140, "  "),
                numbered(20, "Old text.")};
  f.shortDesc = {numbered(20, "Barn.")};
  f.travel = {
      row({0, 3, 5}),              // before the first location, the listing's location 0
      row({7, 8, 12, 31}),         // 8 has no description: its number alone
      row({9, -125, 5}),           // a negative number: a node of the row's own
      row({7, 0}),                 // no words, and 0
      row({9, 141, 5, 12, 0, 5}),  // past the last location; words end at a 0
      row({7, 140, 6, 5, 5, 5, 5, 5, 5, 5, 12}),  // nine words; 140's line is blank
      row({9, 7, 6}),
      row({9, 1000}),
  };
  f.vocab = {numbered(5, "WEST"), numbered(12, "UP"), numbered(6, wildWord)};
  const RunResult r = runDot(f.bytes());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Drawing d = readBack(r.out);
  const std::map<std::string, Node> nodes = {
      {"L0", {"0", true}},   {"L3", {"3: Hut."}},    {"L7", {"7: " + drawn(wildDesc)}},
      {"L8", {"8"}},         {"L9", {"9"}},          {"L20", {"20: Barn."}},
      {"L140", {"140"}},     {"R3", {"-125", true}}, {"R4", {"0", true}},
      {"R5", {"141", true}}, {"R8", {"1000", true}},
  };
  EXPECT_EQ(d.nodes, nodes);
  const std::string w = drawn(wildWord);
  const Edges edges = {
      {"L0", "L3", "WEST"},    {"L7", "L8", "UP #31"},
      {"L9", "R3", "WEST"},    {"L7", "R4", ""},
      {"L9", "R5", "WEST UP"}, {"L7", "L140", w + " WEST WEST WEST WEST WEST WEST WEST UP"},
      {"L9", "L7", w},         {"L9", "R8", ""},
  };
  EXPECT_EQ(d.edges, edges);

  // What is drawn is those labels: the picture's text, as SVG writes it.
  const std::string svg = laidOut(r.out, "svg");
  EXPECT_NE(svg.find(">7: Ledge &quot;over&quot; a \\\\river\\\\.\\x01\\x09\\xE9\\x80\\xFF</text>"),
            std::string::npos)
      << svg;
}

TEST(MaplistDrawing, TheGraphIsPrintableAsciiWithLineFeedsAndTheSameForTheSameFile) {
  TextDatabaseFile f;
  f.longDesc = {numbered(1, wildDesc)};
  f.travel = {row({1, 2, 1}), row({2, -3, 1})};
  f.vocab = {numbered(1, wildWord)};
  const RunResult r = runDot(f.bytes("\r\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("digraph map {\n", 0), 0u) << r.out;
  EXPECT_TRUE(r.out.ends_with("\n}\n")) << r.out;
  for (const char c : r.out) {
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " in the graph";
  }
  EXPECT_EQ(runDot(f.bytes("\r\n")).out, r.out);
  EXPECT_EQ(runDot(f.bytes("\r\n"), {"--dot", "-f", "morvdat.asc"}).out, r.out);
}

TEST(MaplistDrawing, TheSampleDatabaseIsANodePerLocationAndAnEdgePerRow) {
  SKIP_WITHOUT_LAYOUT_PROGRAM();
  const std::string file = testing_support::readFile(SAMPLE_TEXT_DATABASE);
  const RunResult r = runDot(file);
  ASSERT_EQ(r.status, 0) << r.err;
  // The document of the same file says what the graph holds.
  const json doc = json::parse(runDot(file, {"--json"}).out);
  const Drawing d = readBack(r.out);
  Edges edges;
  std::map<std::string, Node> nodes;
  int place = 0;
  for (const json& row : doc["trvtab"]) {
    ++place;
    const std::string from = "L" + std::to_string(row["location"].get<int>());
    const int number = row["number"];
    std::string to = "L" + std::to_string(number);
    if (number < 1 || number > 140) {
      to = "R" + std::to_string(place);
      nodes[to] = {std::to_string(number), true};
    }
    std::string words;
    for (const json& w : row["words"]) {
      std::string t = w["word"];
      t.erase(t.find_last_not_of(' ') + 1);
      words += (words.empty() ? "" : " ") + t;
    }
    edges.insert({from, to, words});
  }
  EXPECT_EQ(d.edges, edges);
  for (const json& desc : doc["desc"]) {
    const std::string name = "L" + std::to_string(desc["location"].get<int>());
    if (desc["text"].is_null()) continue;
    std::string t = desc["text"];
    t.erase(t.find_last_not_of(' ') + 1);
    nodes[name] = {name.substr(1) + ": " + t};
  }
  EXPECT_EQ(d.nodes, nodes);
}

TEST(MaplistDrawing, ARefusedOrMissingFileWritesNoGraphAndCreatesNoFile) {
  TextDatabaseFile f;
  f.longDesc = {numbered(7, "Ledge.")};
  f.travel = {row({7, 8, 101})};
  const RunResult refused = runDot(f.bytes());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "maplist: morvdat.asc, line 8: word number 101 is outside 1 to 100\n");

  TempDir dir;
  RunOptions o;
  o.args = {"--dot"};
  const RunResult missing = testing_support::runIn(MAPLIST_BIN, dir, o);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err, "");
  EXPECT_FALSE(fs::exists(dir.path() / "morvdat.asc")) << "--dot created its input";
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(MaplistDrawing, AGraphThatDoesNotFitLeavesStandardOutputAsItWas) {
  // Standard output is a file that may not grow past half the graph, after
  // what it held: the run fails and cuts it back to those bytes.
  const std::string file = testing_support::readFile(SAMPLE_TEXT_DATABASE);
  const RunResult whole = runDot(file);
  ASSERT_EQ(whole.status, 0);
  for (const bool appends : {false, true}) {
    SCOPED_TRACE(appends ? ">>" : ">");
    TempDir dir;
    dir.write("morvdat.asc", file);
    TempDir outDir;
    const std::string before = appends ? "an earlier graph\n" : "";
    outDir.write("out", before);
    RunOptions o;
    o.args = {"--dot"};
    o.stdoutPath = (outDir.path() / "out").string();
    o.stdoutAppends = appends;
    o.fileSizeLimit = static_cast<long>(before.size() + whole.out.size() / 2);
    const RunResult r = testing_support::runIn(MAPLIST_BIN, dir, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("standard output is cut back to what it held before the run"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(outDir.read("out").value_or("<missing>"), before);
    EXPECT_EQ(dir.read("morvdat.asc"), file);
  }
}

}  // namespace
