// The shipped example examples/morvdat.asc lists without a fault and shows
// every feature of the listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/whole_program.h"

namespace {

using testing_support::runIn;
using testing_support::TempDir;

std::string committedSample() {
  return testing_support::readFile(SAMPLE_TEXT_DATABASE);
}

// No entry is added after a final CR LF, so output that ends in two of them gives one empty last
// line.
std::vector<std::string> consoleLines(const std::string& out) {
  std::vector<std::string> all;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find("\r\n", at);
    all.push_back(out.substr(at, end - at));
    at = end + 2;
  }
  return all;
}

TEST(SampleTextDatabase, ListsEveryFeature) {
  TempDir dir;
  const std::string sample = committedSample();
  dir.write("morvdat.asc", sample);
  auto r = runIn(MAPLIST_BIN, dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.read("morvdat.asc"), sample);
  const auto lines = consoleLines(r.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "Stop - Program terminated.");

  std::vector<std::string> headers;  // the header lines, location and text
  std::set<std::string> locations;
  bool nineWords = false, noWords = false, negative = false;
  // The bound leaves out the STOP line and the empty line after it.
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    const std::string& l = lines[i];
    // A header is 4 columns of number, 2 blanks and 72 of text, 78 in all. An exit line is 7
    // columns of number and nine slots of 2 blanks and a 4-column word: 7 + 9 * 6 = 61.
    ASSERT_TRUE(l.empty() || l.size() == 78 || l.size() == 61) << "line " << i << ": " << l;
    if (l.size() == 78) {
      EXPECT_TRUE(i >= 2 && lines[i - 1].empty() && lines[i - 2].empty()) << l;
      headers.push_back(l);
      locations.insert(l.substr(0, 4));
    } else if (l.size() == 61) {
      // The ninth slot starts at 7 + 8 * 6 = 55, and its word follows 2 blanks, at 57.
      nineWords |= l.substr(57, 4) != "    ";
      noWords |= l.substr(7) == std::string(54, ' ');
      negative |= l.substr(0, 7).find('-') != std::string::npos;
    }
  }
  EXPECT_GE(locations.size(), 20u);
  // The set holds each location once, so fewer locations than headers means that some location had
  // more than one header.
  EXPECT_LT(locations.size(), headers.size()) << "a location comes back after another";
  EXPECT_TRUE(nineWords);
  EXPECT_TRUE(noWords);
  EXPECT_TRUE(negative);
  // Only the first line of a long description shows, and a short one
  // replaces it.
  auto shown = [&](const std::string& text) {
    // Only header lines are searched, so a match means that the text was listed as a description.
    return std::any_of(headers.begin(), headers.end(),
                       [&](const std::string& h) { return h.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(shown("before a small stone mill."));
  EXPECT_FALSE(shown("A stream turns the mill wheel"));
  EXPECT_TRUE(shown("You are in the mill."));
  EXPECT_FALSE(shown("Sacks of grain"));
  // Lines follow the vocabulary's end, and are never read.
  const std::size_t end = sample.find("\n1000");
  ASSERT_NE(end, std::string::npos);
  // The index just past the line feed of the 1000 line is where a further line starts, so it must
  // lie inside the file.
  EXPECT_LT(sample.find('\n', end + 1) + 1, sample.size());
}

}  // namespace
