// The JSON writer: numbers exactly as the library's conversion gives them,
// every byte of a text in its one escaped form, and the layout of a
// document, whose end adds nothing to standard output.
#include "recio/json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/in_process.h"

namespace {

using recio::i32;
using Layout = recio::JsonWriter::Layout;

std::string digits(i32 v) {
  char buf[recio::jsonNumberRoom];
  return std::string(buf, recio::putJsonNumber(buf, v));
}

TEST(JsonWriter, NumbersAreTheLibrarysDigits) {
  std::vector<i32> values;
  for (i32 v = -70000; v <= 70000; ++v) values.push_back(v);
  for (i32 p = 10; p < 1000000000; p *= 10) {
    for (i32 v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (i32 v : {std::numeric_limits<i32>::min(), std::numeric_limits<i32>::min() + 1,
                std::numeric_limits<i32>::max(), 1999999999, -2000000000}) {
    values.push_back(v);
  }
  for (i32 v : values) {
    char want[16];
    const std::string expected(want, std::to_chars(want, want + sizeof want, v).ptr);
    ASSERT_EQ(digits(v), expected) << v;
  }
}

TEST(JsonWriter, EveryByteOfATextHasOneForm) {
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    char buf[8];
    const std::string got(buf, recio::putJsonText(buf, &byte, 1));
    std::string want;
    if (c == '"' || c == '\\') {
      want = std::string("\"\\") + byte + "\"";
    } else if (c >= 0x20 && c < 0x7F) {
      want = std::string("\"") + byte + "\"";
    } else {
      const char hex[] = "0123456789abcdef";
      want = std::string("\"\\u00") + hex[c >> 4] + hex[c & 0xF] + "\"";
    }
    EXPECT_EQ(got, want) << c;
  }
}

// Longer texts are their bytes' forms one after another, in no more than
// the room promised (the buffer is exactly that long, for the sanitizers):
// every byte value at every place of a plain text, and texts of each length.
TEST(JsonWriter, ATextIsItsBytesFormsInItsRoom) {
  const auto forms = [](const std::string& bytes) {
    std::string want = "\"";
    for (const char c : bytes) {
      char one[8];
      want.append(one + 1, recio::putJsonText(one, &c, 1) - 1);
    }
    return want + '"';
  };
  const auto put = [](const std::string& bytes) {
    std::vector<char> buf(2 + 6 * bytes.size());
    return std::string(buf.data(), recio::putJsonText(buf.data(), bytes.data(), bytes.size()));
  };
  for (int c = 0; c < 256; ++c) {
    for (std::size_t k = 0; k < 17; ++k) {
      std::string bytes = "Plain words, ~17";
      bytes.insert(k, 1, static_cast<char>(c));
      ASSERT_EQ(put(bytes), forms(bytes)) << c << " at " << k;
    }
  }
  const std::string mixed = "a\"\x01\xff\\ z\x7f} plain text, then \x80";
  for (std::size_t n = 0; n <= mixed.size(); ++n) {
    EXPECT_EQ(put(mixed.substr(0, n)), forms(mixed.substr(0, n))) << n;
  }
}

// A run of records gives the bytes of beginRecord's records, also across
// the console buffer's hand-overs, and a run without any leaves its
// container as it was.
TEST(JsonWriter, ARunOfRecordsIsLikeSingleRecords) {
  const auto document = [](bool run) {
    testing_support::TempDir dir;
    return testing_support::runInProcess(dir, [run] {
      recio::JsonWriter doc("test.schema.json", 1);
      for (const i32 before : {0, 1}) {
        for (const i32 count : {0, 1, 9000}) {
          doc.key("rows");
          doc.beginArray(Layout::Lines);
          if (before) doc.number(before);
          std::optional<recio::JsonRecords> records;
          if (run) records.emplace(doc);
          for (i32 k = 0; k < count; ++k) {
            char* p = run ? records->begin(32) : doc.beginRecord(32);
            p = recio::putJsonLiteral(p, "{\"k\": ");
            p = recio::putJsonNumber(p, k);
            p = recio::putJsonLiteral(p, "}");
            if (run) {
              records->end(p);
            } else {
              doc.endRecord(p);
            }
          }
          if (run) records->finish();
          doc.endArray();
        }
      }
      doc.end();
    });
  };
  const auto single = document(false);
  const auto run = document(true);
  EXPECT_EQ(run.status, 0);
  EXPECT_GT(run.out.size(), 2 * recio::Console::capacity);
  EXPECT_NE(run.out.find("\"rows\": [],"), std::string::npos);
  EXPECT_EQ(run.out, single.out);
}

TEST(JsonWriter, ContainersByLinesAndRecordsOnOneLine) {
  testing_support::TempDir dir;
  const auto r = testing_support::runInProcess(dir, [] {
    recio::JsonWriter doc("test.schema.json", 3);
    doc.key("rows");
    doc.beginArray(Layout::Lines);
    const i32 row[] = {1, -2, 30};
    doc.numbers(std::span<const i32>(row));
    doc.beginObject(Layout::Inline);
    doc.key("a");
    doc.null();
    doc.key("b");
    doc.beginArray(Layout::Lines);  // inside a line, it stays on the line
    doc.text("x\"y", 3);
    doc.number(-7);
    char* q = doc.beginRecord(16);  // a record inside a line: after a comma
    doc.endRecord(recio::putJsonLiteral(q, "{}"));
    doc.endArray();
    doc.key("c");
    q = doc.beginRecord(16);  // a record as a member's value: after its name
    doc.endRecord(recio::putJsonLiteral(q, "[]"));
    doc.endObject();
    char* p = doc.beginRecord(16);
    doc.endRecord(recio::putJsonLiteral(p, "{}"));
    doc.endArray();
    doc.key("empty");
    doc.beginObject(Layout::Lines);
    doc.endObject();
    doc.end();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "{\n"
            "  \"schema\": \"test.schema.json\",\n"
            "  \"version\": 3,\n"
            "  \"rows\": [\n"
            "    [1, -2, 30],\n"
            "    {\"a\": null, \"b\": [\"x\\\"y\", -7, {}], \"c\": []},\n"
            "    {}\n"
            "  ],\n"
            "  \"empty\": {}\n"
            "}\n");
}

}  // namespace
