// Unformatted records: the header byte, continued and final segments, the
// trailing-marker check, skipping the rest of a longer record, items larger
// than the read block, the failures of the reader, and the end mark that a
// created file receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "recio/failure.h"
#include "recio/unformatted.h"
#include "recio/unformatted_writer.h"
#include "recio/units.h"
#include "tests/support/in_process.h"

namespace {

using namespace recio;
using testing_support::InProcessResult;
using testing_support::runInProcess;
using testing_support::TempDir;

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(std::initializer_list<int> list) {
  Bytes b;
  for (int v : list) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

// A payload that holds every byte value, the marker bytes 81 and 82 included.
Bytes pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 0x81);
  return b;
}

std::string asString(const std::vector<Text<1>>& t) {
  std::string s;
  for (const Text<1>& c : t) s += c[0];
  return s;
}

std::string report(Failure f, const char* file = "u.dat") {
  return "\r\nrun-time error F" + std::to_string(static_cast<int>(f)) + ": READ(" + file +
         ")\r\n- " + std::string(failureMessage(f)) + "\r\n";
}

// Writes the file "u.dat", opens it unformatted on unit 1 and runs the body.
template <class F>
InProcessResult onFile(const TempDir& dir, const Bytes& file, F&& body) {
  dir.write("u.dat", file);
  return runInProcess(dir, [&] {
    openUnit(1, "u.dat", Form::Unformatted);
    body();
  });
}

TEST(UnformattedRead, WorkedExampleWithAndWithoutItsEndMark) {
  // Two i16 fill from one final segment; the next read meets the end mark or
  // the end of the file.
  const Bytes withMark = bytes({0x4B, 0x04, 0x01, 0x00, 0x02, 0x00, 0x04, 0x82});
  const Bytes withoutMark(withMark.begin(), withMark.end() - 1);
  for (const Bytes& file : {withMark, withoutMark}) {
    TempDir dir;
    i16 a = 0, b = 0;
    bool secondReturned = false;
    auto r = onFile(dir, file, [&] {
      unformattedRead(1, a, b);
      unformattedRead(1, a);
      secondReturned = true;
    });
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(secondReturned);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, report(Failure::EndOfFile));
    EXPECT_EQ(dir.read("u.dat"), std::string(file.begin(), file.end()));
  }
}

TEST(UnformattedRead, OtherItemListsReadTheSameBytesOtherwise) {
  // One i16 takes the low two bytes and skips the rest; one i32 reads the
  // four bytes low byte first; FF FF is -1.
  TempDir dir;
  const Bytes file = bytes({0x4B, 0x04, 0x01, 0x00, 0x02, 0x00, 0x04,  //
                            0x04, 0x01, 0x00, 0x02, 0x00, 0x04,        //
                            0x06, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x06, 0x82});
  i16 one = 0, minusOne = 0;
  i32 wide = 0, lowest = 0;
  auto r = onFile(dir, file, [&] {
    unformattedRead(1, one);
    unformattedRead(1, wide);
    unformattedRead(1, minusOne, lowest);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(one, 1);
  EXPECT_EQ(wide, 131073);
  EXPECT_EQ(minusOne, -1);
  EXPECT_EQ(lowest, INT32_MIN);
}

TEST(UnformattedRead, RecordsFollowOneAnotherAndAnEmptyListSkipsOne) {
  // Two records of one i16 each; then an empty record and a 300-byte record
  // passed over by an empty list and a one-item list.
  TempDir dir;
  UnformattedFile f;
  f.header()
      .raw(bytes({0x02, 0x05, 0x00, 0x02, 0x02, 0x07, 0x00, 0x02}))
      .record(Bytes{})
      .record(pattern(300))
      .record(Payload().i16(9))
      .end();
  i16 a = 0, b = 0, c = 0, d = 0;
  auto r = onFile(dir, f.bytes(), [&] {
    unformattedRead(1, a);
    unformattedRead(1, b);
    unformattedRead(1);
    unformattedRead(1, c);
    unformattedRead(1, d);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, static_cast<i16>(0x81 | (0x88 << 8)));
  EXPECT_EQ(d, 9);
}

TEST(UnformattedRead, FewestSegmentsForTheExamplePayloads) {
  // 200 bytes: 81, 128 bytes, 81, 48, 72 bytes, 48. The 2726-byte save record:
  // 21 continued segments and a final one of 38 bytes, 2770 bytes in all.
  const Bytes p200 = pattern(200);
  UnformattedFile f;
  f.record(p200);
  Bytes want = bytes({0x81});
  want.insert(want.end(), p200.begin(), p200.begin() + 128);
  want.push_back(0x81);
  want.push_back(0x48);
  want.insert(want.end(), p200.begin() + 128, p200.end());
  want.push_back(0x48);
  EXPECT_EQ(f.bytes(), want);

  UnformattedFile save;
  save.record(pattern(2726));
  const Bytes& s = save.bytes();
  ASSERT_EQ(s.size(), 2770u);
  for (std::size_t k = 0; k < 21; ++k) {
    EXPECT_EQ(s[k * 130], 0x81);
    EXPECT_EQ(s[k * 130 + 129], 0x81);
  }
  EXPECT_EQ(s[21 * 130], 0x26);
  EXPECT_EQ(s.back(), 0x26);
}

TEST(UnformattedRead, EveryDivisionOfAPayloadReadsBackTheSame) {
  // Each payload is framed in every valid way and read in two items that end
  // inside segments; a record of one i16 after it shows the unit stands at
  // the next record.
  for (std::size_t n : {0u, 1u, 7u, 127u, 128u, 129u, 132u, 200u, 256u, 300u, 383u, 2726u}) {
    const Bytes payload = pattern(n);
    for (std::size_t last = 0; last <= 255; ++last) {
      bool marker = last <= 128 || last >= 132;
      if (!marker || last > n || (n - last) % 128 != 0) continue;
      UnformattedFile f;
      f.header().recordSplit(payload, last).record(Payload().i16(-2)).end();
      TempDir dir;
      std::vector<Text<1>> head(std::min<std::size_t>(n, 5));
      std::vector<Text<1>> rest(n - head.size());
      i16 after = 0;
      auto r = onFile(dir, f.bytes(), [&] {
        std::span<Text<1>> h(head), t(rest);
        unformattedRead(1, h, t);
        unformattedRead(1, after);
      });
      ASSERT_EQ(r.status, 0) << "payload " << n << ", final segment " << last << r.err;
      EXPECT_EQ(asString(head) + asString(rest), std::string(payload.begin(), payload.end()))
          << "payload " << n << ", final segment " << last;
      EXPECT_EQ(after, -2) << "payload " << n << ", final segment " << last;
    }
  }
}

TEST(UnformattedRead, AnItemLargerThanTheReadBlockStreamsWhole) {
  // A 300 KiB record read into one byte and one array of i32, so values
  // straddle segment and block boundaries; then the same record is skipped by
  // a one-item read, and the record after each comes out right.
  constexpr std::size_t count = 300 * 1024 / 4;
  static_assert(count * 4 > 4 * 64 * 1024, "larger than the layer's read block");
  Payload p;
  p.text("*");
  for (std::size_t i = 0; i < count; ++i) p.i32(static_cast<i32>(i * 2654435761u));
  UnformattedFile f;
  f.header().record(p).record(Payload().i16(11)).record(p).record(Payload().i16(12)).end();
  TempDir dir;
  Text<1> first{};
  std::vector<i32> big(count);
  i16 after1 = 0, skipped = 0, after2 = 0;
  auto r = onFile(dir, f.bytes(), [&] {
    std::span<i32> values(big);
    unformattedRead(1, first, values);
    unformattedRead(1, after1);
    unformattedRead(1, skipped);
    unformattedRead(1, after2);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(first[0], '*');
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < count; ++i) wrong += big[i] != static_cast<i32>(i * 2654435761u);
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(after1, 11);
  EXPECT_EQ(after2, 12);
}

TEST(UnformattedRead, FailuresOfTheReader) {
  // Each file read with the given number of i16 items, as many times as the
  // case says; the run ends with the report and nothing else.
  const Bytes full128 = pattern(128);
  // 4B, a continued segment's leading marker and 128 data bytes, then tail.
  auto continuedThen = [&](std::initializer_list<int> tail) {
    Bytes b = bytes({0x4B, 0x81});
    b.insert(b.end(), full128.begin(), full128.end());
    for (int v : tail) b.push_back(static_cast<std::uint8_t>(v));
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
    int items;
    int reads;
    Failure failure;
  };
  const Case cases[] = {
      {"first byte not 4B", bytes({0x4C, 0x02, 0x05, 0x00, 0x02, 0x82}), 1, 1,
       Failure::RecordStructure},
      {"trailing marker differs", bytes({0x4B, 0x04, 0x01, 0x00, 0x02, 0x00, 0x05, 0x82}), 1, 1,
       Failure::RecordStructure},
      {"continued segment closed by another marker", continuedThen({0x80}), 1, 1,
       Failure::RecordStructure},
      {"leading marker 83", bytes({0x4B, 0x83, 0x00, 0x83, 0x82}), 0, 1, Failure::RecordStructure},
      {"list longer than the record", bytes({0x4B, 0x04, 0x01, 0x00, 0x02, 0x00, 0x04, 0x82}), 3, 1,
       Failure::RecordTooShort},
      {"empty record, one item", bytes({0x4B, 0x00, 0x00, 0x82}), 1, 1, Failure::RecordTooShort},
      {"empty file", Bytes{}, 1, 1, Failure::EndOfFile},
      {"header byte only", bytes({0x4B}), 0, 1, Failure::EndOfFile},
      {"end mark first", bytes({0x4B, 0x82}), 0, 1, Failure::EndOfFile},
      {"end mark after a continued segment", continuedThen({0x81, 0x82}), 1, 1, Failure::EndOfFile},
      {"end mark after a continued segment, empty list", continuedThen({0x81, 0x82}), 0, 1,
       Failure::EndOfFile},
      {"end of file after a continued segment", continuedThen({0x81}), 1, 1, Failure::EndOfFile},
      {"end of file inside a segment", bytes({0x4B, 0x04, 0x01, 0x00}), 1, 1, Failure::EndOfFile},
      {"end of file before the trailing marker", bytes({0x4B, 0x02, 0x01, 0x00}), 1, 1,
       Failure::EndOfFile},
      {"end of file after the last record", bytes({0x4B, 0x02, 0x05, 0x00, 0x02}), 1, 2,
       Failure::EndOfFile},
      {"end mark after the last record", bytes({0x4B, 0x02, 0x05, 0x00, 0x02, 0x82, 0x02}), 1, 2,
       Failure::EndOfFile},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::array<i16, 3> v{};
    auto r = onFile(dir, c.file, [&] {
      for (int k = 0; k < c.reads; ++k) {
        std::span<i16> items = std::span<i16>(v).first(static_cast<std::size_t>(c.items));
        unformattedRead(1, items);
      }
    });
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, report(c.failure)) << c.what;
    EXPECT_EQ(dir.read("u.dat"), std::string(c.file.begin(), c.file.end())) << c.what;
  }
}

TEST(UnformattedRead, AFileThatCannotBeReadIsTheReadFailure) {
  // A folder opens for reading only, and its first read is refused.
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "morvaine.sv");
  i16 v = 0;
  auto r = runInProcess(dir, [&] {
    openUnit(2, "morvaine.sv", Form::Unformatted);
    unformattedRead(2, v);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "\r\nrun-time error F6500: READ(morvaine.sv)\r\n"
            "- the file cannot be read: it is a folder\r\n");
}

TEST(UnformattedRead, RewindReadsTheHeaderAndTheFirstRecordAgain) {
  TempDir dir;
  i16 a = 0, b = 0;
  auto r = onFile(dir, bytes({0x4B, 0x02, 0x05, 0x00, 0x02, 0x02, 0x07, 0x00, 0x02}), [&] {
    unformattedRead(1, a);
    rewindUnit(1);
    unformattedRead(1, b);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
}

TEST(UnformattedRead, MissingFileIsLeftHoldingTheHeaderAndTheEndMark) {
  // Whichever statement first writes out a created unit (a read, a rewind, a
  // close or the end of the run), the file ends up as 4B 82; a read after the
  // write-out fails at the end of the file, and so does a later run.
  enum class Then { Read, RewindRead, Close, EndOfRun };
  for (Then then : {Then::Read, Then::RewindRead, Then::Close, Then::EndOfRun}) {
    TempDir dir;
    i16 v = 0;
    auto r = runInProcess(dir, [&] {
      openUnit(2, "morvaine.sv", Form::Unformatted);
      if (then == Then::RewindRead) rewindUnit(2);
      if (then == Then::Close) closeUnit(2);
      if (then == Then::Read || then == Then::RewindRead) unformattedRead(2, v);
    });
    bool reads = then == Then::Read || then == Then::RewindRead;
    EXPECT_EQ(r.status, reads ? 1 : 0);
    // The created file's end says so; in the next run the file exists.
    EXPECT_EQ(
        r.err,
        reads ? "\r\nrun-time error F6501: READ(morvaine.sv)\r\n"
                "- end of file (morvaine.sv did not exist; it was created holding no records)\r\n"
              : "");
    EXPECT_EQ(dir.read("morvaine.sv"), "\x4B\x82");

    auto again = runInProcess(dir, [&] {
      openUnit(2, "morvaine.sv", Form::Unformatted);
      unformattedRead(2, v);
    });
    EXPECT_EQ(again.err, report(Failure::EndOfFile, "morvaine.sv"));
    EXPECT_EQ(dir.read("morvaine.sv"), "\x4B\x82");
  }
}

}  // namespace
