// The JSON writer: every byte of a text in its one escaped form, the layout
// of a document and of its records, whose end adds nothing to standard
// output, and, where the writer checks its use, every document that would
// not be well formed refused as it is written.
#include "frame/json_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/in_process.h"

namespace {

using recio::i16;
using recio::i32;
using recio::Text;
using Layout = frame::JsonWriter::Layout;

TEST(JsonWriter, EveryByteOfATextHasOneForm) {
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    char buf[8];
    const std::string got(buf, frame::detail::putJsonText(buf, &byte, 1));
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
// every byte value at every place of a plain text longer than sixteen
// bytes, and texts of each length.
TEST(JsonWriter, ATextIsItsBytesFormsInItsRoom) {
  const auto forms = [](const std::string& bytes) {
    std::string want = "\"";
    for (const char c : bytes) {
      char one[8];
      want.append(one + 1, frame::detail::putJsonText(one, &c, 1) - 1);
    }
    return want + '"';
  };
  const auto put = [](const std::string& bytes) {
    std::vector<char> buf(frame::detail::jsonTextRoom(bytes.size()));
    return std::string(buf.data(),
                       frame::detail::putJsonText(buf.data(), bytes.data(), bytes.size()));
  };
  for (int c = 0; c < 256; ++c) {
    for (std::size_t k = 0; k < 26; ++k) {
      std::string bytes = "Plain words, ~17 and nine";
      bytes.insert(k, 1, static_cast<char>(c));
      ASSERT_EQ(put(bytes), forms(bytes)) << c << " at " << k;
    }
  }
  const std::string mixed = "a\"\x01\xff\\ z\x7f} plain text, then \x80 and more plain text";
  for (std::size_t n = 0; n <= mixed.size(); ++n) {
    EXPECT_EQ(put(mixed.substr(0, n)), forms(mixed.substr(0, n))) << n;
  }
}

// A document written in a run of the layer, with what the run wrote.
testing_support::InProcessResult document(const std::function<void(frame::JsonWriter&)>& body) {
  testing_support::TempDir dir;
  return testing_support::runInProcess(dir, [&body] {
    frame::JsonWriter doc("test.schema.json", 3);
    body(doc);
    doc.end();
  });
}

TEST(JsonWriter, ContainersByLinesAndRecordsOnOneLine) {
  const Text<3> abc = recio::text<3>("a\"c");
  const auto r = document([&abc](frame::JsonWriter& doc) {
    doc.member("rows");
    doc.beginArray(Layout::Lines);
    const i32 row[] = {1, -2, 30};
    doc.numbers(std::span<const i32>(row));
    doc.beginObject(Layout::Inline);
    doc.member("a");
    doc.null();
    doc.member("b");
    doc.beginArray(Layout::Lines);  // inside a line, it stays on the line
    doc.text("x\"y", 3);
    doc.number(-7);
    doc.record<"in">(i16{5});  // a record inside a line: after a comma
    doc.endArray();
    doc.member("c");
    doc.record<"k", "t">(i32{-2147483647 - 1}, abc);  // a record as a member's value
    doc.endObject();
    const std::array<i16, 3> three = {0, -32768, 32767};
    doc.record<"n", "t", "none", "list">(i32{7}, &abc, static_cast<const Text<3>*>(nullptr), three);
    doc.endArray();
    doc.member("empty");
    doc.beginObject(Layout::Lines);
    doc.endObject();
    doc.member("nothing");
    doc.numbers(std::span<const i16>());
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "{\n"
            "  \"schema\": \"test.schema.json\",\n"
            "  \"version\": 3,\n"
            "  \"rows\": [\n"
            "    [1, -2, 30],\n"
            "    {\"a\": null, \"b\": [\"x\\\"y\", -7, {\"in\": 5}], "
            "\"c\": {\"k\": -2147483648, \"t\": \"a\\\"c\"}},\n"
            "    {\"n\": 7, \"t\": \"a\\\"c\", \"none\": null, \"list\": [0, -32768, 32767]}\n"
            "  ],\n"
            "  \"empty\": {},\n"
            "  \"nothing\": []\n"
            "}\n");
}

// A copy stands for the record it was made of, alone or as the copies that
// numbers of a table name up to the first 0.
TEST(JsonWriter, CopiesAreTheRecordsTheyWereMadeOf) {
  using Word = frame::JsonCopy<60>;
  std::array<Word, 3> words;
  const std::array<Text<4>, 3> texts = {recio::text<4>("NORT"), recio::text<4>("SO\"U"),
                                        recio::text<4>("EAST")};
  for (i32 n = 1; n <= 3; ++n) words[n - 1] = Word::record<"number", "word">(n, texts[n - 1]);
  const auto r = document([&words](frame::JsonWriter& doc) {
    doc.member("words");
    doc.beginArray(Layout::Lines);
    doc.value(words[1]);
    const std::array<i32, 4> none = {0, 2, 3, 1};
    const std::array<i32, 4> two = {3, 1, 0, 2};
    const std::array<i32, 4> all = {2, 2, 3, 1};
    for (const auto& numbers : {none, two, all}) {
      doc.record<"picked">(frame::JsonPicks<60, 4>{words, numbers});
    }
    doc.endArray();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\n"
            "  \"schema\": \"test.schema.json\",\n"
            "  \"version\": 3,\n"
            "  \"words\": [\n"
            "    {\"number\": 2, \"word\": \"SO\\\"U\"},\n"
            "    {\"picked\": []},\n"
            "    {\"picked\": [{\"number\": 3, \"word\": \"EAST\"}, "
            "{\"number\": 1, \"word\": \"NORT\"}]},\n"
            "    {\"picked\": [{\"number\": 2, \"word\": \"SO\\\"U\"}, "
            "{\"number\": 2, \"word\": \"SO\\\"U\"}, {\"number\": 3, \"word\": \"EAST\"}, "
            "{\"number\": 1, \"word\": \"NORT\"}]}\n"
            "  ]\n"
            "}\n");
}

// Records and long arrays of numbers that run over the console buffer many
// times over give the bytes that the writer's other calls give.
TEST(JsonWriter, RecordsAcrossTheConsoleBufferAreTheOtherCallsBytes) {
  const std::vector<i16> many(30000, -12345);
  const auto write = [&many](bool asRecords) {
    return document([&](frame::JsonWriter& doc) {
      doc.member("rows");
      doc.beginArray(Layout::Lines);
      for (i32 k = 0; k < 9000; ++k) {
        const std::array<i16, 2> pair = {static_cast<i16>(k), static_cast<i16>(-k)};
        if (asRecords) {
          doc.record<"k", "pair">(k, pair);
        } else {
          doc.beginObject(Layout::Inline);
          doc.member("k");
          doc.number(k);
          doc.member("pair");
          doc.numbers(pair);
          doc.endObject();
        }
      }
      doc.endArray();
      doc.member("many");
      doc.numbers(many);
    });
  };
  const auto records = write(true);
  const auto calls = write(false);
  EXPECT_EQ(records.status, 0);
  EXPECT_GT(records.out.size(), 4 * recio::Console::capacity);
  EXPECT_NE(records.out.find("    {\"k\": 8999, \"pair\": [8999, -8999]}\n  ],"),
            std::string::npos);
  EXPECT_EQ(records.out, calls.out);
}

// What the writer refuses where it checks its use (debug builds and the
// tests): each misuse is stopped where it stands.
TEST(JsonWriter, ADocumentThatWouldNotBeWellFormedIsRefused) {
  if (!frame::jsonChecks) GTEST_SKIP() << "the writer is built without its checks";
  struct Case {
    const char* name;
    std::function<void(frame::JsonWriter&)> misuse;
    const char* what;
  };
  // A record of the copies that the numbers pick from a table of two, of
  // which the first `made` are made.
  const auto picks = [](std::size_t made, std::array<i32, 2> numbers) {
    return [made, numbers](frame::JsonWriter& doc) {
      std::array<frame::JsonCopy<24>, 2> table;
      for (std::size_t k = 0; k < made; ++k) {
        table[k] = frame::JsonCopy<24>::record<"n">(static_cast<i32>(k + 1));
      }
      doc.member("c");
      doc.record<"p">(frame::JsonPicks<24, 2>{table, numbers});
    };
  };
  const Case cases[] = {
      {"a member in an array",
       [](frame::JsonWriter& doc) {
         doc.member("a");
         doc.beginArray(Layout::Lines);
         doc.member("b");
       },
       "a member outside an object"},
      {"a value in an object without its name", [](frame::JsonWriter& doc) { doc.number(1); },
       "a value in an object without its name"},
      {"a record in an object without its name",
       [](frame::JsonWriter& doc) { doc.record<"k">(i32{1}); },
       "a value in an object without its name"},
      {"two names in a row",
       [](frame::JsonWriter& doc) {
         doc.member("a");
         doc.member("b");
       },
       "a member's name without its value"},
      {"a name closed without its value",
       [](frame::JsonWriter& doc) {
         doc.member("a");
         doc.beginObject(Layout::Inline);
         doc.member("b");
         doc.endObject();
       },
       "a member's name without its value"},
      {"an array closed as an object",
       [](frame::JsonWriter& doc) {
         doc.member("a");
         doc.beginArray(Layout::Inline);
         doc.endObject();
       },
       "a container closed that is not the innermost open one"},
      {"the document's own object closed", [](frame::JsonWriter& doc) { doc.endObject(); },
       "a container closed that is not the innermost open one"},
      {"the end inside a container",
       [](frame::JsonWriter& doc) {
         doc.member("a");
         doc.beginArray(Layout::Lines);
         doc.end();
       },
       "the document ends inside a container"},
      {"a member after the end",
       [](frame::JsonWriter& doc) {
         doc.end();
         doc.member("a");
       },
       "a member outside an object"},
      {"containers nested past the stack",
       [](frame::JsonWriter& doc) {
         doc.member("a");
         for (int k = 0; k < 8; ++k) doc.beginArray(Layout::Inline);
       },
       "containers nested deeper than the writer's stack"},
      {"a text longer than the writer takes",
       [](frame::JsonWriter& doc) {
         const std::string longText(frame::JsonWriter::maxText + 1, 'x');
         doc.member("t");
         doc.text(longText.data(), longText.size());
       },
       "a text longer than the writer takes"},
      {"a copy never made",
       [](frame::JsonWriter& doc) {
         doc.member("c");
         doc.value(frame::JsonCopy<8>());
       },
       "a copy of nothing"},
      {"the end after a name",
       [](frame::JsonWriter& doc) {
         doc.member("a");
         doc.end();
       },
       "the document ends inside a container"},
      {"a number beyond the table's copies", picks(2, {1, 3}),
       "a number that names no copy of the table"},
      {"a number below the table's first", picks(2, {1, -1}),
       "a number that names no copy of the table"},
      {"a number that names a copy never made", picks(1, {1, 2}), "a copy of nothing"},
  };
  for (const Case& c : cases) {
    std::string refused;
    testing_support::TempDir dir;
    const auto r = testing_support::runInProcess(dir, [&] {
      frame::JsonWriter doc("test.schema.json", 3);
      try {
        c.misuse(doc);
      } catch (const std::logic_error& e) {
        refused = e.what();
      }
    });
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(refused, std::string("JSON document: ") + c.what) << c.name;
  }
}

}  // namespace
