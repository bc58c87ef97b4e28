// The labels of dbdump's variable listing, read by the compiler: each
// statement's labels spell the names of the variables whose values it lists,
// so the labels choose the statement's items from the table of variables
// (dbdump.h), and a label that spells a name no variable has fails the
// build. A variable that no label names is listed after the others, under a
// label of its own name, by a statement made from the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "dbdump/dbdump.h"
#include "recio/format.h"
#include "recio/format_program.h"

namespace dbdump::labels {

// Stops the build: a statement's labels that do not spell variables of the
// table.
[[noreturn]] void labelFault(const char* why);

// A name as a label spells it.
struct Name {
  std::array<char, 16> chars{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {chars.data(), size}; }
};

// The names of a statement's labels, at most as many as there are
// variables.
struct Names {
  std::array<Name, variables.size()> names{};
  std::size_t size = 0;
};

// Reads the names of a program's labels (recio::parseFormat's handler). A
// label is the text that the literals make in one record, after the record's
// first character, its carriage control: names between commas, blanks
// aside. A literal in a group that repeats would spell its names again, and
// is refused.
struct LabelReader {
  std::string_view notation;
  Names out{};
  Name name{};
  bool recordStart = true;
  std::size_t depth = 0;
  std::size_t repeating = 0;  // open groups of more than one pass
  std::array<bool, recio::maxGroupDepth> repeats{};

  constexpr void endName() {
    if (name.size > 0) {
      if (out.size == out.names.size()) labelFault("more names than a statement takes");
      out.names[out.size++] = name;
    }
    name = Name{};
  }
  constexpr void field(char, std::uint16_t, std::uint16_t) {
    recordStart = false;
    endName();
  }
  constexpr void skip(std::uint16_t) { recordStart = false; }
  constexpr void slash() {
    endName();
    recordStart = true;
  }
  constexpr void literal(std::uint16_t offset, std::uint16_t length) {
    if (repeating > 0) labelFault("a label in a group that repeats");
    std::string_view t = notation.substr(offset, length);
    if (recordStart && !t.empty()) t.remove_prefix(1);
    recordStart = false;
    for (const char c : t) {
      if (c == ',') {
        endName();
      } else if (c != ' ') {
        if (name.size == name.chars.size()) labelFault("a name longer than any variable's");
        name.chars[name.size++] = c;
      }
    }
  }
  constexpr void open(std::uint16_t passes, bool) {
    repeats[depth++] = passes > 1;
    if (passes > 1) ++repeating;
  }
  constexpr void close() {
    if (repeats[--depth]) --repeating;
  }
  constexpr void end() { endName(); }
};

constexpr Names readLabels(std::string_view notation) {
  LabelReader r{notation};
  recio::parseFormat(notation, r);
  return r.out;
}

// The variables that a statement's labels name, in order, by their indexes
// in the table.
template <recio::FormatText Notation>
inline constexpr auto named = [] {
  constexpr Names labels = readLabels(Notation.view());
  std::array<std::size_t, labels.size> ix{};
  // Labels mostly name the variables in the table's order: each name is
  // looked for from the one after the name before, round the table.
  std::size_t from = 0;
  for (std::size_t k = 0; k < labels.size; ++k) {
    std::size_t i = 0;
    while (i < variables.size() &&
           variables[(from + i) % variables.size()].name != labels.names[k].view()) {
      ++i;
    }
    if (i == variables.size()) labelFault("a label names no variable of the database");
    ix[k] = (from + i) % variables.size();
    from = ix[k] + 1;
  }
  return ix;
}();

// Which variables these statements' labels name; a variable named twice, or
// one that the listing shows in a section of its own, fails the build.
template <recio::FormatText... Statements>
consteval std::array<bool, variables.size()> namedBy() {
  std::array<bool, variables.size()> seen{};
  const auto mark = [&seen](const auto& ix) {
    for (const std::size_t v : ix) {
      if (seen[v]) labelFault("a variable under two labels");
      if (shownApart(variables[v])) labelFault("a label names a variable shown apart");
      seen[v] = true;
    }
  };
  (mark(named<Statements>), ...);
  return seen;
}

// ---------------------------------------------------------------------------
// The section of the variables that no label names.

// A notation being written, at most N characters.
template <std::size_t N>
struct Notation {
  char chars[N + 1]{};
  std::size_t size = 0;

  constexpr void put(std::string_view s) {
    for (const char c : s) chars[size++] = c;
  }
  constexpr void put(std::size_t n) {
    char digits[8]{};
    std::size_t k = 0;
    do {
      digits[k++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    while (k > 0) chars[size++] = digits[--k];
  }
  constexpr std::string_view view() const { return {chars, size}; }
};

// Puts one variable's piece of a section: a label of its name, an empty
// line, then its values, ten to a line (integers in columns of 8, words of
// four characters after a blank column with two blanks between them), an
// empty line, and one more after a last line of ten; a count of one is put
// without its number.
template <std::size_t N>
constexpr void putSection(Notation<N>& out, const Variable& v) {
  const auto counted = [&out](std::size_t n, std::string_view what) {
    if (n != 1) out.put(n);
    out.put(what);
  };
  out.put("\" ");
  out.put(v.name);
  out.put("\", /, /, ");
  const std::size_t lines = v.count / 10;
  const std::size_t rest = v.count % 10;
  if (v.type == Type::Word) {
    if (lines > 0) counted(lines, "(1X, 10(A4, 2X), /), ");
    if (rest > 0) {
      out.put("1X, ");
      counted(rest, "(A4, 2X), /, ");
    }
  } else {
    if (lines == 1) out.put("10I8, /, ");
    if (lines > 1) counted(lines, "(10I8, /), ");
    if (rest > 0) counted(rest, "I8, /, ");
  }
  if (rest == 0) out.put("/, ");
  out.put("/");
}

// The pieces of the variables, one after another, as one program.
template <std::size_t N>
constexpr Notation<N> sectionNotation(const std::array<bool, variables.size()>& which) {
  Notation<N> out;
  out.put("(");
  bool first = true;
  for (std::size_t v = 0; v < variables.size(); ++v) {
    if (!which[v]) continue;
    if (!first) out.put(", ");
    first = false;
    putSection(out, variables[v]);
  }
  out.put(")");
  return out;
}

// The program that lists the variables of the table that neither these
// statements' labels nor a section of their own show, and which they are.
template <recio::FormatText... Statements>
struct Unlabelled {
  static constexpr std::array<bool, variables.size()> which = [] {
    std::array<bool, variables.size()> w = namedBy<Statements...>();
    for (std::size_t v = 0; v < variables.size(); ++v) {
      w[v] = !w[v] && !shownApart(variables[v]);
    }
    return w;
  }();
  static constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const bool w : which) n += w ? 1 : 0;
    return n;
  }();
  static constexpr std::size_t size = [] {
    // Room enough for every piece: its name and at most 64 characters more.
    std::size_t n = 2;
    for (std::size_t v = 0; v < variables.size(); ++v) {
      if (which[v]) n += variables[v].name.size() + 66;
    }
    return n;
  }();
  static constexpr Notation<size> notation = sectionNotation<size>(which);
  // The notation as a program constant takes it, exactly as long as it is.
  struct Exact {
    char chars[notation.size + 1]{};
  };
  static constexpr Exact exact = [] {
    Exact e;
    for (std::size_t i = 0; i < notation.size; ++i) e.chars[i] = notation.chars[i];
    return e;
  }();
  static constexpr recio::FormatText<notation.size + 1> program{exact.chars};
};

// A statement of the listing: its program, and for items the values of the
// variables that its labels name.
template <recio::FormatText Notation>
void listUnderLabels(const CompiledDatabase& db) {
  static constexpr recio::FormatProgram<Notation> program;
  constexpr const auto& ix = named<Notation>;
  [&db]<std::size_t... K>(std::index_sequence<K...>) {
    recio::formattedWrite(recio::console, program, values<ix[K]>(db)...);
  }
  (std::make_index_sequence<ix.size()>{});
}

// The statements in the order they print, then a statement for the
// variables that no label names, if there are any.
template <recio::FormatText... Statements>
void listStatements(const CompiledDatabase& db) {
  (listUnderLabels<Statements>(db), ...);
  using Rest = Unlabelled<Statements...>;
  if constexpr (Rest::count > 0) listUnderLabels<Rest::program>(db);
}

}  // namespace dbdump::labels
