// Names on standard error are shown with every byte that a terminal would act
// on escaped, so that a report, a note or a usage error keeps its lines: the
// escape of each kind of byte, the UTF-8 shown as it is and the UTF-8 that is
// not, and the lines that show names through it.
#include <gtest/gtest.h>

#include <string>

#include "frame/command_line.h"
#include "recio/failure.h"
#include "recio/platform.h"

namespace {

// One row of the byte table: a raw name and the exact text that shownName must give for it, with a
// label that the trace prints when the row fails.
struct Case {
  const char* what;
  // A std::string rather than a char pointer because it carries its length: the NUL row holds
  // three bytes, and a pointer would end the name after the "a".
  std::string name;
  std::string shown;
};

// UTF-8 is judged one whole character at a time. When a sequence breaks, the bytes read so far are
// escaped singly and the byte that broke it is judged afresh: F0 9F 41 80 gives \xf0\x9f, then a
// plain A, then \x80 as a lone continuation byte. A valid C1 control such as C2 9B is escaped as
// both its bytes.
TEST(ShownName, EachByteIsShownAsItIsOrEscaped) {
  // A hex escape in a C++ literal takes in every hex digit that follows, so a row with a plain A
  // to F after such an escape must split the literal or write that letter in hex too.
  const Case cases[] = {
      {"empty", "", ""},
      {"plain", "morvdat.asc", "morvdat.asc"},
      {"printable edges", " !~", " !~"},
      {"backslashes of a Windows path", "C:\\data\\mv.dat", "C:\\data\\mv.dat"},
      {"C0 controls with a letter", "\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r"},
      {"ESC", "\x1b]0;X\a\x1b[31mRED", "\\e]0;X\\a\\e[31mRED"},
      {"other C0 controls and DEL", "\x01\x06\x0e\x1a\x1c\x1f\x7f",
       "\\x01\\x06\\x0e\\x1a\\x1c\\x1f\\x7f"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"two-byte UTF-8", "caf\xc3\xa9.asc", "caf\xc3\xa9.asc"},
      {"first character after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
      {"three-byte UTF-8", "\xe2\x82\xac\xe6\x97\xa5", "\xe2\x82\xac\xe6\x97\xa5"},
      {"last character before the surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"a character of the last plane", "\xf4\x8f\xbf\xbd", "\xf4\x8f\xbf\xbd"},
      {"C1 controls, each byte", "\xc2\x80\xc2\x85\xc2\x9b\xc2\x9f",
       "\\xc2\\x80\\xc2\\x85\\xc2\\x9b\\xc2\\x9f"},
      {"lone continuation bytes", "a\x80\xbf", "a\\x80\\xbf"},
      {"bytes that never start a character", "\xc0\xc1\xf5\xfe\xff", "\\xc0\\xc1\\xf5\\xfe\\xff"},
      {"overlong forms", "\xc0\xaf\xe0\x80\xaf\xf0\x8f\xbf\xbf",
       "\\xc0\\xaf\\xe0\\x80\\xaf\\xf0\\x8f\\xbf\\xbf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past the last code point", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a sequence cut by the end", "x\xe2\x82", "x\\xe2\\x82"},
      {"a sequence cut by a plain byte",
       "\xe2\x82"
       "A",
       "\\xe2\\x82A"},
      {"a bad third byte", "\xf0\x9f\x41\x80", "\\xf0\\x9fA\\x80"},
      {"a bad byte before a good character", "\xff\xc3\xa9", "\\xff\xc3\xa9"},
      {"a C1 control before a good character", "\xc2\x9b\xc2\xa9", "\\xc2\\x9b\xc2\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The backslash itself is not doubled, so a name holding a backslash and an n is shown just
    // like one holding a line feed.
    EXPECT_EQ(recio::shownName(c.name), c.shown);
    // What is shown is shown unchanged again: an escape is printable.
    EXPECT_EQ(recio::shownName(c.shown), c.shown);
  }
}

TEST(ShownName, TheLinesOnStandardErrorShowTheirNamesEscaped) {
  using frame::ArgumentFault;
  // The line feed would split a line in two, and ESC [2J would clear the screen if it reached a
  // terminal raw.
  const std::string name = "a\nb\x1b[2J";
  const std::string shown = "a\\nb\\e[2J";
  // Both texts are owned strings, since the rows build them from temporaries that are gone once
  // the table is initialised.
  const struct {
    const char* what;
    std::string line;
    std::string expected;
  } cases[] = {
      {"report with the failure's own message",
       recio::reportText(recio::Statement::Read, name, recio::Failure::EndOfFile),
       "\r\nrun-time error F6501: READ(" + shown + ")\r\n- end of file\r\n"},
      {"report with a message that embeds the name",
       recio::reportText(recio::Statement::Open, name, recio::Failure::OpenNoPath,
                         recio::message::missing(name)),
       "\r\nrun-time error F6416: OPEN(" + shown + ")\r\n- " + shown + " does not exist\r\n"},
      {"report of a plain name",
       recio::reportText(recio::Statement::Open, "C:\\data\\mv.dat", recio::Failure::OpenNoPath,
                         recio::message::missing("C:\\data\\mv.dat")),
       "\r\nrun-time error F6416: OPEN(C:\\data\\mv.dat)\r\n- C:\\data\\mv.dat does not "
       "exist\r\n"},
      {"note", recio::noteText("maplist", name + ", line 3: x"),
       "maplist: " + shown + ", line 3: x\n"},
      {"usage error with the hint",
       frame::usageErrorLine("dbdump", frame::argumentFault(ArgumentFault::Unexpected, name), true),
       "dbdump: unexpected argument '" + shown + "' (try 'dbdump --help')" +
           recio::os::textLineEnd},
      {"usage error without the hint",
       frame::usageErrorLine("savedump",
                             frame::argumentFault(ArgumentFault::ValueTwice, name, "file"), false),
       "savedump: option '" + shown + "': a file is given twice" + recio::os::textLineEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole line is compared, its ending included: CR LF for reports, LF for notes and
    // textLineEnd for usage errors.
    EXPECT_EQ(c.line, c.expected);
  }
}

}  // namespace
