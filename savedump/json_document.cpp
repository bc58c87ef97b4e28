#include <span>
#include <string_view>

#include "frame/json_writer.h"
#include "savedump/savedump.h"

namespace savedump {
namespace {

using Layout = frame::JsonWriter::Layout;

// A field by name, on one line: its place in the record, its offset, its
// type and its value, a number for a scalar.
template <class T>
void writeField(frame::JsonWriter& doc, std::size_t place, std::string_view type,
                std::span<const T> values) {
  const Field& f = fields[inRecordOrder[place]];
  doc.member(f.name);
  doc.beginObject(Layout::Inline);
  doc.member("field", f.position);
  doc.member("offset", offsets[place]);
  doc.member("type", type);
  doc.member("value");
  if (values.size() == 1) {
    doc.number(values[0]);
  } else {
    doc.numbers(values);
  }
  doc.endObject();
}

}  // namespace

void writeDocument(const SaveRecord& rec) {
  frame::JsonWriter doc("savedump.schema.json", 1);
  doc.member("fields");
  doc.beginObject(Layout::Lines);
  for (std::size_t place = 0; place < fields.size(); ++place) {
    const std::size_t i = inRecordOrder[place];
    const Field& f = fields[i];
    if (f.type == Type::I16) {
      writeField(doc, place, "i16", std::span<const i16>(rec.i16s).subspan(starts[i], f.count));
    } else {
      writeField(doc, place, "i32", std::span<const i32>(rec.i32s).subspan(starts[i], f.count));
    }
  }
  doc.endObject();
  doc.end();
}

}  // namespace savedump
