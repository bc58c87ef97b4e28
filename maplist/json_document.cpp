#include <array>
#include <cstring>

#include "maplist/maplist.h"
#include "recio/json_writer.h"

namespace maplist {
namespace {

using Layout = recio::JsonWriter::Layout;

// A text of the tables, or null where the file never gave it.
template <std::size_t L>
char* putTextOrNull(char* p, const Text<L>& t, bool given) {
  return given ? recio::putJsonText(p, t.data(), L) : recio::putJsonLiteral(p, "null");
}

// The object of one word, its number and its text, after the ", " that
// stands before every word of a row but the first. A travel row names up to
// nine of the hundred, so each is made once and copied into the rows.
constexpr std::size_t wordRoom = 64;
struct WordObject {
  std::array<char, wordRoom> bytes;
  std::size_t size;  // with the ", "
  const char* object() const { return bytes.data() + 2; }
};

char* putWord(char* p, i32 n, const TextDatabase& db) {
  p = recio::putJsonLiteral(p, ", {\"number\": ");
  p = recio::putJsonNumber(p, n);
  p = recio::putJsonLiteral(p, ", \"word\": ");
  p = putTextOrNull(p, db.vocab[n - 1], db.vocabGiven[n - 1]);
  return recio::putJsonLiteral(p, "}");
}

}  // namespace

void writeDocument(const TextDatabase& db) {
  recio::JsonWriter doc("maplist.schema.json", 1);

  doc.key("desc");
  doc.beginArray(Layout::Lines);
  recio::JsonRecords descs(doc);
  for (i32 n = 1; n <= descMax; ++n) {
    char* p = descs.begin(64 + 6 * 72);
    p = recio::putJsonLiteral(p, "{\"location\": ");
    p = recio::putJsonNumber(p, n);
    p = recio::putJsonLiteral(p, ", \"text\": ");
    p = putTextOrNull(p, db.desc[n - 1], db.descGiven[n - 1]);
    descs.end(recio::putJsonLiteral(p, "}"));
  }
  descs.finish();
  doc.endArray();

  std::array<WordObject, vocMax> words;
  for (i32 n = 1; n <= vocMax; ++n) {
    WordObject& w = words[n - 1];
    w.size = static_cast<std::size_t>(putWord(w.bytes.data(), n, db) - w.bytes.data());
  }

  // The rows that the listing walks, each with its words up to the first 0;
  // the row that ends them follows on its own, with every value it gave.
  doc.key("trvtab");
  doc.beginArray(Layout::Lines);
  const TravelRow* row = db.trvtab.data();
  recio::JsonRecords rows(doc);
  for (; (*row)[0] != -1; ++row) {
    char* p = rows.begin(64 + 9 * (wordRoom + 2));
    p = recio::putJsonLiteral(p, "{\"location\": ");
    p = recio::putJsonNumber(p, (*row)[0]);
    p = recio::putJsonLiteral(p, ", \"number\": ");
    p = recio::putJsonNumber(p, (*row)[1]);
    p = recio::putJsonLiteral(p, ", \"words\": [");
    // All of a word's room is copied, a copy of a size the compiler knows;
    // the next piece overwrites what lies beyond its end.
    if ((*row)[2] != 0) {
      const WordObject& first = words[static_cast<std::size_t>((*row)[2] - 1)];
      std::memcpy(p, first.object(), wordRoom - 2);
      p += first.size - 2;
    }
    for (int c = 3; c < 11 && (*row)[c] != 0; ++c) {
      const WordObject& w = words[static_cast<std::size_t>((*row)[c] - 1)];
      std::memcpy(p, w.bytes.data(), wordRoom);
      p += w.size;
    }
    rows.end(recio::putJsonLiteral(p, "]}"));
  }
  rows.finish();
  doc.endArray();
  doc.key("terminator");
  doc.numbers(*row);

  doc.key("vocab");
  doc.beginArray(Layout::Lines);
  recio::JsonRecords vocab(doc);
  for (const WordObject& w : words) {
    vocab.end(recio::putJsonBytes(vocab.begin(wordRoom), w.object(), w.size - 2));
  }
  vocab.finish();
  doc.endArray();
  doc.end();
}

}  // namespace maplist
