#include <span>

#include "recio/json_writer.h"
#include "savedump/savedump.h"

namespace savedump {
namespace {

using Layout = recio::JsonWriter::Layout;

template <class T>
void writeValue(recio::JsonWriter& doc, std::span<const T> values) {
  if (values.size() == 1) {
    doc.number(values[0]);
  } else {
    doc.numbers(values);
  }
}

}  // namespace

void writeDocument(const SaveRecord& rec) {
  recio::JsonWriter doc("savedump.schema.json", 1);
  doc.member("fields");
  doc.beginObject(Layout::Lines);
  for (std::size_t place = 0; place < fields.size(); ++place) {
    const std::size_t i = inRecordOrder[place];
    const Field& f = fields[i];
    doc.member(f.name);
    doc.beginObject(Layout::Inline);
    doc.member("field");
    doc.number(f.position);
    doc.member("offset");
    doc.number(offsets[place]);
    doc.member("type");
    if (f.type == Type::I16) {
      doc.text("i16", 3);
      doc.member("value");
      writeValue(doc, std::span<const i16>(rec.i16s).subspan(starts[i], f.count));
    } else {
      doc.text("i32", 3);
      doc.member("value");
      writeValue(doc, std::span<const i32>(rec.i32s).subspan(starts[i], f.count));
    }
    doc.endObject();
  }
  doc.endObject();
  doc.end();
}

}  // namespace savedump
