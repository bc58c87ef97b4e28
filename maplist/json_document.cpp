#include "maplist/maplist.h"
#include "recio/json_writer.h"

namespace maplist {
namespace {

using Layout = recio::JsonWriter::Layout;

// A text of the tables, or null where the file never gave it.
template <std::size_t L>
void textOrNull(recio::JsonWriter& doc, const Text<L>& t, bool given) {
  if (given) {
    doc.text(t);
  } else {
    doc.null();
  }
}

// A table by number from 1: each entry's number and its text, or null.
template <std::size_t L, std::size_t N>
void writeTable(recio::JsonWriter& doc, std::string_view name, std::string_view numberKey,
                std::string_view textKey, const std::array<Text<L>, N>& texts,
                const std::array<bool, N>& given) {
  doc.key(name);
  doc.beginArray(Layout::Lines);
  for (std::size_t n = 1; n <= N; ++n) {
    doc.beginObject(Layout::Inline);
    doc.key(numberKey);
    doc.number(static_cast<i32>(n));
    doc.key(textKey);
    textOrNull(doc, texts[n - 1], given[n - 1]);
    doc.endObject();
  }
  doc.endArray();
}

}  // namespace

void writeDocument(const TextDatabase& db) {
  recio::JsonWriter doc("maplist.schema.json", 1);
  writeTable(doc, "desc", "location", "text", db.desc, db.descGiven);

  // The rows that the listing walks; the row that ends them follows on its
  // own, with every value it gave.
  doc.key("trvtab");
  doc.beginArray(Layout::Lines);
  const TravelRow* row = db.trvtab.data();
  for (; (*row)[0] != -1; ++row) {
    doc.beginObject(Layout::Inline);
    doc.key("location");
    doc.number((*row)[0]);
    doc.key("number");
    doc.number((*row)[1]);
    doc.key("words");
    doc.beginArray(Layout::Inline);
    for (int c = 2; c < 11 && (*row)[c] != 0; ++c) {
      const i32 w = (*row)[c];
      doc.beginObject(Layout::Inline);
      doc.key("number");
      doc.number(w);
      doc.key("word");
      textOrNull(doc, db.vocab[w - 1], db.vocabGiven[w - 1]);
      doc.endObject();
    }
    doc.endArray();
    doc.endObject();
  }
  doc.endArray();
  doc.key("terminator");
  doc.numbers(*row);

  writeTable(doc, "vocab", "number", "word", db.vocab, db.vocabGiven);
  doc.end();
}

}  // namespace maplist
