// The frame's own lines, the help and version texts, the usage errors and
// the line of an answer that standard output refused, end each line as the
// system's plain text does: CR LF on Windows, as the listings and the reports
// do there, LF elsewhere; nothing else in them differs.
#include "frame/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

#ifdef _WIN32
constexpr std::string_view lineEnd = "\r\n";
#else
constexpr std::string_view lineEnd = "\n";
#endif

// The text with each of its line ends as LF, or "no line end" when a CR or
// an LF of it is not part of a whole line end of the system's.
std::string withLf(std::string_view text) {
  std::string lf;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with(lineEnd)) {
      lf += '\n';
      i += lineEnd.size();
    } else if (text[i] == '\r' || text[i] == '\n') {
      return "no line end of the system's at byte " + std::to_string(i);
    } else {
      lf += text[i++];
    }
  }
  return lf;
}

TEST(FrameLines, EachLineEndsAsTheSystemsPlainText) {
  const frame::ProgramInfo info{"maplist", "1.0.0", "morvdat.asc",
                                "Usage: maplist [OPTION]...\n"
                                "Exit status:\n"
                                "  0  the listing is written\n",
                                "      --dot             draw the map as a DOT graph\n"};
  const std::string help = frame::helpText(info);
  const std::string refused = frame::answerRefusedLine("maplist", "the version", 0);
  const struct {
    const char* what;
    std::string text;
    std::string lines;  // the text with LF line ends
  } cases[] = {
      {"version", frame::versionText(info),
       "maplist 1.0.0\nLicense MIT: free to use, copy, change and share, with no warranty.\n"},
      {"usage error with the hint",
       frame::usageErrorLine("dbdump", "unknown option '--jsno'", true),
       "dbdump: unknown option '--jsno' (try 'dbdump --help')\n"},
      {"usage error without the hint",
       frame::usageErrorLine("savedump", frame::folderRefused("data", 0, true), false),
       "savedump: cannot work in 'data' (option -C): it is a file, not a folder\n"},
      {"answer refused", refused, refused.substr(0, refused.size() - lineEnd.size()) + "\n"},
      // The program's own lines first, the frame's options after them, and
      // the program's --dot among those.
      {"help", help, std::string(info.usage) + withLf(help).substr(info.usage.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(withLf(c.text), c.lines);
    ASSERT_TRUE(c.text.ends_with(lineEnd));
  }
  EXPECT_NE(withLf(help).find(info.dotHelp), std::string::npos);
  EXPECT_TRUE(withLf(help).ends_with("  --                    end the options\n"));
  EXPECT_TRUE(refused.starts_with("maplist: cannot write the version: "));
}

// The bytes themselves: the version's two lines, each with its line end.
TEST(FrameLines, TheVersionIsItsTwoLinesWithTheirEnds) {
  const frame::ProgramInfo info{"dbdump", "1.0.0", "mv.dat", "Usage: dbdump\n"};
#ifdef _WIN32
  const char* bytes =
      "dbdump 1.0.0\r\nLicense MIT: free to use, copy, change and share, with no warranty.\r\n";
#else
  const char* bytes =
      "dbdump 1.0.0\nLicense MIT: free to use, copy, change and share, with no warranty.\n";
#endif
  EXPECT_EQ(frame::versionText(info), bytes);
}

}  // namespace
