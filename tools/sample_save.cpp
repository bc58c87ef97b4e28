#include "recio/unformatted_writer.h"
#include "tools/samples.h"

namespace samples {

Bytes sampleSave() {
  recio::Payload p;
  p.zeros(2726);
  recio::UnformattedFile f;
  f.header().record(p).end();
  return Bytes(f.bytes().begin(), f.bytes().end());
}

}  // namespace samples
