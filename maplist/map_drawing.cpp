// The map as a DOT graph: the locations as nodes, the travel rows as edges.
// Every byte goes through the console's buffer as the graph's own bytes (LF
// line ends, no carriage control), in table order, so that one file always
// gives the same graph.
#include <array>
#include <string_view>

#include "maplist/maplist.h"
#include "recio/console.h"
#include "recio/decimal.h"

namespace maplist {
namespace {

recio::Console& out = recio::theConsole;

void put(std::string_view s) {
  out.put(s.data(), s.size());
}

void putNumber(i32 n) {
  out.filled(recio::putDecimal(out.room(recio::decimalRoom), n));
}

// Puts bytes inside a quoted DOT string so that the label drawn reads back
// to them: printable ASCII as it is, but a quote as \" and a backslash as a
// backslash drawn twice; every other byte drawn as \xHH (two capital hex
// digits), its backslash written as DOT writes one. The graph is printable
// ASCII whatever the file holds.
void putLabelBytes(const char* bytes, std::size_t n) {
  constexpr char hexDigits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '"') {
      put("\\\"");
    } else if (c == '\\') {
      put("\\\\\\\\");
    } else if (c >= 0x20 && c < 0x7F) {
      out.put(static_cast<char>(c));
    } else {
      put("\\\\x");
      out.put(hexDigits[c >> 4]);
      out.put(hexDigits[c & 0xF]);
    }
  }
}

// The length of a text without its trailing blanks.
template <std::size_t L>
std::size_t trimmed(const Text<L>& t) {
  std::size_t n = L;
  while (n > 0 && t[n - 1] == ' ') --n;
  return n;
}

// A location's node: "L<n>", labelled "<n>" and, where the file gave one,
// ": " and the description line.
void putLocationNode(const TextDatabase& db, i32 n) {
  put("  L");
  putNumber(n);
  put(" [label=\"");
  putNumber(n);
  const Text<72>& d = db.desc[n - 1];
  if (const std::size_t size = trimmed(d); db.descGiven[n - 1] && size > 0) {
    put(": ");
    putLabelBytes(d.data(), size);
  }
  put("\"];\n");
}

// A row's words, one blank between them, each without its trailing blanks; a
// word that the file never gave is drawn as "#" and its number.
void putWords(const TextDatabase& db, const TravelRow& row) {
  for (int k = 2; k < 11 && row[k] != 0; ++k) {
    if (k > 2) out.put(' ');
    const i32 w = row[k];
    if (db.vocabGiven[w - 1]) {
      putLabelBytes(db.vocab[w - 1].data(), trimmed(db.vocab[w - 1]));
    } else {
      out.put('#');
      putNumber(w);
    }
  }
}

}  // namespace

void drawMap(const TextDatabase& db) {
  // Which locations are nodes: those with a description or a travel row,
  // and those that a row leads to. The rows before the first location's may
  // have the location 0, which names none: they come from a node "L0" drawn
  // apart.
  std::array<bool, descMax> drawn = db.descGiven;
  bool fromZero = false;
  const TravelRow* end = db.trvtab.data();
  for (; (*end)[0] != -1; ++end) {
    const TravelRow& row = *end;
    if (row[0] == 0) {
      fromZero = true;
    } else {
      drawn[row[0] - 1] = true;
    }
    if (row[1] >= 1 && row[1] <= descMax) drawn[row[1] - 1] = true;
  }

  put("digraph map {\n");
  if (fromZero) put("  L0 [label=\"0\", shape=box, style=dashed];\n");
  for (i32 n = 1; n <= descMax; ++n) {
    if (drawn[n - 1]) putLocationNode(db, n);
  }
  // A row whose number names no location leads to a node of its own, "R<r>"
  // for the row's place r among the rows, drawn apart from the locations.
  i32 r = 0;
  for (const TravelRow* row = db.trvtab.data(); row != end; ++row) {
    ++r;
    const i32 to = (*row)[1];
    const bool toLocation = to >= 1 && to <= descMax;
    if (!toLocation) {
      put("  R");
      putNumber(r);
      put(" [label=\"");
      putNumber(to);
      put("\", shape=box, style=dashed];\n");
    }
    put("  L");
    putNumber((*row)[0]);
    put(toLocation ? " -> L" : " -> R");
    putNumber(toLocation ? to : r);
    put(" [label=\"");
    putWords(db, *row);
    put("\"];\n");
  }
  put("}\n");
}

}  // namespace maplist
