// The walk of the text store's chain of link words, which the listing draws
// over the text and the JSON document lists: it begins at position 1, and
// each word it visits names the next by its absolute value, until the end
// value -1. A link that names no word of the store (0, or beyond 21150) or a
// word already visited breaks the chain: the walk stops there for good, with
// a note on standard error that says where, which keeps it inside the store
// and finite.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "dbdump/dbdump.h"

namespace dbdump {

class LinkChain {
 public:
  enum class End : std::uint8_t { None, EndValue, NoWord, Visited };

  LinkChain() { links_.front() = End::NoWord; }

  // The position of the word that the next visit reads.
  i32 linkpos() const { return linkpos_; }
  // Whether the walk goes on.
  bool walking() const { return end_ == End::None; }
  // How the walk ended, or None while it goes on.
  End end() const { return end_; }

  // The link word at linkpos().
  i16 word(const CompiledDatabase& db) const {
    return textStore(db)[static_cast<std::size_t>(linkpos_ - 1)];
  }
  // Visits linkpos(), whose word is `value`: the walk moves to the word the
  // value names, or ends.
  void follow(i16 value) {
    links_[static_cast<std::size_t>(linkpos_)] = End::Visited;
    if (value == -1) {
      end_ = End::EndValue;
      return;
    }
    const i32 next = std::abs(static_cast<i32>(value));
    const End e = next > storeWords ? End::NoWord : links_[static_cast<std::size_t>(next)];
    if (e != End::None) [[unlikely]] {
      broken(value, e, next);
    } else {
      linkpos_ = next;
    }
  }

 private:
  // Ends the walk at linkpos() with the note that says why.
  void broken(i16 value, End why, i32 next);

  // What a link within the store meets, by its absolute value, a byte each,
  // so that one look decides a visit: None for a word not yet visited,
  // Visited, and NoWord for 0.
  std::array<End, storeWords + 1> links_{};
  i32 linkpos_ = 1;
  End end_ = End::None;
};

}  // namespace dbdump
