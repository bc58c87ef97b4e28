#include <array>
#include <span>

#include "frame/json_writer.h"
#include "maplist/maplist.h"

namespace maplist {
namespace {

using Layout = frame::JsonWriter::Layout;

// A text of the tables, or null where the file never gave it.
template <std::size_t L>
const Text<L>* given(const Text<L>& t, bool isGiven) {
  return isGiven ? &t : nullptr;
}

// The record of one word, its number and its text. A travel row names up to
// nine of the hundred, so each is written once and copied into the rows.
using Word = frame::JsonCopy<62>;

}  // namespace

void writeDocument(const TextDatabase& db) {
  frame::JsonWriter doc("maplist.schema.json", 1);

  doc.member("desc");
  doc.beginArray(Layout::Lines);
  for (i32 n = 1; n <= descMax; ++n) {
    doc.record<"location", "text">(n, given(db.desc[n - 1], db.descGiven[n - 1]));
  }
  doc.endArray();

  std::array<Word, vocMax> wordCopies;
  for (i32 n = 1; n <= vocMax; ++n) {
    wordCopies[n - 1] =
        Word::record<"number", "word">(n, given(db.vocab[n - 1], db.vocabGiven[n - 1]));
  }

  // The rows that the listing walks, each with its words up to the first 0;
  // the row that ends them follows on its own, with every value it gave.
  doc.member("trvtab");
  doc.beginArray(Layout::Lines);
  const TravelRow* row = db.trvtab.data();
  for (; (*row)[0] != -1; ++row) {
    const auto words = std::span(*row).subspan<2, 9>();
    doc.record<"location", "number", "words">((*row)[0], (*row)[1],
                                              frame::JsonPicks<62, 9>{wordCopies, words});
  }
  doc.endArray();
  doc.member("terminator");
  doc.numbers(*row);

  doc.member("vocab");
  doc.beginArray(Layout::Lines);
  for (const Word& w : wordCopies) doc.value(w);
  doc.endArray();
  doc.end();
}

}  // namespace maplist
