#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "dbdump/dbdump.h"
#include "dbdump/link_chain.h"
#include "frame/json_writer.h"

namespace dbdump {
namespace {

using Layout = frame::JsonWriter::Layout;

// A variable's values: a number for a scalar, an array of numbers or of
// texts for a table.
template <std::size_t V>
void writeValues(frame::JsonWriter& doc, const CompiledDatabase& db) {
  const auto v = values<V>(db);
  if constexpr (variables[V].type == Type::Word) {
    doc.beginArray(Layout::Inline);
    for (const recio::Text<4>& t : v) doc.text(t);
    doc.endArray();
  } else if constexpr (v.size() == 1) {
    doc.number(v[0]);
  } else {
    doc.numbers(v);
  }
}

// The document names each variable once.
static_assert([] {
  for (std::size_t i = 0; i < variables.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (variables[k].name == variables[i].name) return false;
    }
  }
  return true;
}());

// Every variable that no section of its own shows, by name, in the order of
// the table.
void writeVariables(frame::JsonWriter& doc, const CompiledDatabase& db) {
  doc.member("variables");
  doc.beginObject(Layout::Lines);
  [&]<std::size_t... V>(std::index_sequence<V...>) {
    ((shownApart(variables[V]) ? void() : (doc.member(variables[V].name), writeValues<V>(doc, db))),
     ...);
  }
  (std::make_index_sequence<variables.size()>{});
  doc.endObject();
}

// The store's rows: each one's end position, its 25 words as values and the
// same words as text, the first (low) byte of each word first.
void writeLines(frame::JsonWriter& doc, const CompiledDatabase& db) {
  doc.member("lines");
  doc.beginArray(Layout::Lines);
  for (i32 rowend = rowWords; rowend <= storeWords; rowend += rowWords) {
    const std::span<const i16, rowWords> words(
        &textStore(db)[static_cast<std::size_t>(rowend - rowWords)], rowWords);
    recio::Text<2 * rowWords> text;
    for (std::size_t k = 0; k < rowWords; ++k) {
      const auto bits = static_cast<std::uint16_t>(words[k]);
      text[2 * k] = static_cast<char>(bits & 0xFF);
      text[2 * k + 1] = static_cast<char>(bits >> 8);
    }
    doc.record<"rowend", "words", "text">(rowend, words, text);
  }
  doc.endArray();
}

// The chain's visits in order, each position with its link value, the same
// walk as the listing's; then how it ended.
void writeChain(frame::JsonWriter& doc, const CompiledDatabase& db) {
  doc.member("chain");
  doc.beginArray(Layout::Lines);
  LinkChain chain;
  while (chain.walking()) {
    const i16 value = chain.word(db);
    doc.record<"linkpos", "linkval">(chain.linkpos(), value);
    chain.follow(value);
  }
  doc.endArray();
  const LinkChain::End end = chain.end();
  doc.member("chainEnd", end == LinkChain::End::NoWord    ? "no word of the store"
                         : end == LinkChain::End::Visited ? "already visited"
                                                          : "end value");
}

}  // namespace

void writeDocument(const CompiledDatabase& db) {
  frame::JsonWriter doc("dbdump.schema.json", 1);
  doc.member("travel");
  doc.beginArray(Layout::Lines);
  const std::span<const i32> travel = travelTable(db);
  for (std::size_t first = 0; first < travel.size(); first += 5) {
    doc.numbers(travel.subspan(first, 5));
  }
  doc.endArray();
  writeLines(doc, db);
  writeChain(doc, db);

  writeVariables(doc, db);
  doc.end();
}

}  // namespace dbdump
