/*
 * Ends a broken walk and writes its note; linkpos_ is left on the word whose link failed, so the
 * note can name that position.
 */
#include "dbdump/link_chain.h"

#include <string>

#include "recio/units.h"

namespace dbdump {

void LinkChain::broken(i16 value, End why, i32 next) {
  end_ = why;
  std::string note = "link chain broken at position " + std::to_string(linkpos_) + ": value " +
                     std::to_string(value) + " ";
  if (why == End::NoWord) {
    note += "names no word of the store";
  } else {
    note += "leads back to position " + std::to_string(next) + ", already visited";
  }
  recio::writeNote(note);
}

}  // namespace dbdump
