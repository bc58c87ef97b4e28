#include "recio/unformatted_writer.h"
#include "tools/samples.h"

namespace samples {

Bytes sampleDatabase() {
  recio::UnformattedFile f;
  f.header();
  for (std::size_t n : {58u, 100u, 296u, 51132u}) {
    recio::Payload p;
    p.zeros(n);
    f.record(p);
  }
  f.end();
  return Bytes(f.bytes().begin(), f.bytes().end());
}

}  // namespace samples
