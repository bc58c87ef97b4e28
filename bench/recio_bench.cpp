// Microbenchmarks of the record I/O engine: one statement of each kind that
// the programs run most, inside a run whose console goes to /dev/null and
// whose files live in a scratch folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "recio/format.h"
#include "recio/run.h"
#include "recio/unformatted.h"
#include "recio/unformatted_writer.h"
#include "recio/units.h"

namespace {

using namespace recio;

// A scratch folder for one benchmark's files, and a run of the layer in it.
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/recio_bench.XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    path_ = name;
    dir_ = ::open(name, O_RDONLY | O_DIRECTORY);
    null_ = ::open("/dev/null", O_WRONLY);
  }
  ~Scratch() {
    ::close(dir_);
    ::close(null_);
    std::filesystem::remove_all(path_);
  }

  void write(const char* name, const std::string& bytes) const {
    std::FILE* f = std::fopen((path_ / name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void write(const char* name, const UnformattedFile& file) const {
    const auto& b = file.bytes();
    write(name, std::string(b.begin(), b.end()));
  }

  // Runs the body as one run of the layer; a failure spoils the benchmark.
  template <class F>
  void run(benchmark::State& state, F&& body) const {
    if (recio::run(RunSetup{null_, null_, dir_, {}}, body) != 0) {
      state.SkipWithError("the run failed");
    }
  }

 private:
  std::filesystem::path path_;
  int dir_ = -1;
  int null_ = -1;
};

// Writes one console record per iteration and counts the fields edited.
template <class... Values>
void consoleRecords(benchmark::State& state, const FormatSteps& row, std::size_t fields,
                    const Values&... values) {
  Scratch s;
  s.run(state, [&] {
    for (auto _ : state) {
      formattedWrite(console, row, values...);
      benchmark::ClobberMemory();
    }
  });
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fields));
}

// I editing: one console record of ten values in I8, wide values of both signs.
void iEditing(benchmark::State& state) {
  constexpr FormatProgram<"(1X, 10I8)"> row;
  const std::array<i16, 10> values{-32768, 32767, -1, 0, 12345, -9876, 7, -70, 4000, -500};
  consoleRecords(state, row, values.size(), values);
}
BENCHMARK(iEditing);

// A editing: one console record of 26 three-character cells, a value row of
// the text-store listing.
void aEditing(benchmark::State& state) {
  constexpr FormatProgram<"(1X, 26A3)"> row;
  std::array<Text<3>, 26> cells;
  for (auto& c : cells) c = text<3>("ab ");
  consoleRecords(state, row, cells.size(), cells);
}
BENCHMARK(aEditing);

// A editing with a gap: the exit line of the location listing, a number and
// nine words each after two blanks.
void exitLine(benchmark::State& state) {
  constexpr FormatProgram<"(1X, I7, 9(2X, A4))"> row;
  std::array<Text<4>, 9> words;
  for (auto& w : words) w = text<4>("WEST");
  consoleRecords(state, row, 10, i32{-123456}, words);
}
BENCHMARK(exitLine);

// One formatted read of a travel row (I4, 10I7) into eleven values, from
// a file of 749 rows read in large blocks; the unit is rewound at its end.
void travelRowRead(benchmark::State& state) {
  constexpr FormatProgram<"(I4, 10I7)"> layout;
  constexpr int rows = 749;
  std::string file;
  for (int r = 0; r < rows; ++r) {
    char line[96];
    std::snprintf(line, sizeof line, "%4d%7d%7d%7d%7d%7d%7d%7d%7d%7d%7d%6d\r\n", r % 140 + 1,
                  -123456 + r, 1, 22, 33, 44, 55, 66, 77, 88, 99, r);
    file += line;
  }
  Scratch s;
  s.write("morvdat.asc", file);
  std::array<i32, 11> row{};
  s.run(state, [&] {
    openUnit(1, "morvdat.asc");
    int left = rows;
    for (auto _ : state) {
      if (left-- == 0) {
        rewindUnit(1);
        left = rows - 1;
      }
      formattedRead(1, layout, row);
      benchmark::DoNotOptimize(row);
    }
  });
}
BENCHMARK(travelRowRead);

// The largest record of the compiled database, 51132 bytes in 38 fields.
struct Tables {
  i32 linuse, newloc, kk;
  i16 trvs, tabndx, obj, verb, clsses, hntmax, loc, k, j, holdng, i;
  std::array<i16, 150> stext, ltext, key, cond, abb, atloc;
  std::array<i16, 100> ptext, plac, fixd, place, prop;
  std::array<i16, 205> rtext;
  std::array<i16, 12> ctext, cval;
  std::array<i32, 745> travel;
  std::array<i16, 295> ktab;
  std::array<i16, 35> actspk;
  std::array<i16, 80> hints;
  std::array<i16, 200> link;
  std::array<i16, 20> hinted, hintlc;
  std::array<i32, 20> itk;
  std::array<Text<4>, 295> atab;
  std::array<i16, 21150> lines;
};

// One unformatted read of that record from the start of its file, its block
// read from the file included.
void largestRecordRead(benchmark::State& state) {
  std::vector<std::uint8_t> payload(51132);
  for (std::size_t n = 0; n < payload.size(); ++n) payload[n] = static_cast<std::uint8_t>(n * 7);
  UnformattedFile f;
  f.header().record(payload).end();
  Scratch s;
  s.write("mv.dat", f);
  static Tables t;
  s.run(state, [&] {
    openUnit(1, "mv.dat", Form::Unformatted);
    for (auto _ : state) {
      rewindUnit(1);
      unformattedRead(1, t.linuse, t.trvs, t.tabndx, t.obj, t.verb, t.clsses, t.hntmax, t.loc,
                      t.newloc, t.k, t.j, t.stext, t.ltext, t.ptext, t.rtext, t.ctext, t.cval,
                      t.key, t.travel, t.ktab, t.plac, t.fixd, t.actspk, t.cond, t.hints, t.place,
                      t.prop, t.link, t.abb, t.atloc, t.holdng, t.hinted, t.hintlc, t.kk, t.i,
                      t.itk, t.atab, t.lines);
      benchmark::DoNotOptimize(t.lines);
    }
  });
  state.SetBytesProcessed(state.iterations() * 51132);
}
BENCHMARK(largestRecordRead);

// One conversion of a link value to text through the scratch file: a write
// with (I6), a rewind, a read with (2A3) and a rewind.
void tempConversion(benchmark::State& state) {
  constexpr FormatProgram<"(I6)"> out;
  constexpr FormatProgram<"(2A3)"> back;
  std::array<Text<3>, 2> numcell;
  Scratch s;
  s.run(state, [&] {
    openUnit(3, "temp");
    i16 linkval = -21150;
    for (auto _ : state) {
      formattedWrite(3, out, linkval);
      rewindUnit(3);
      formattedRead(3, back, numcell);
      rewindUnit(3);
      benchmark::DoNotOptimize(numcell);
      linkval = static_cast<i16>(linkval == 21150 ? -21150 : linkval + 1);
    }
  });
}
BENCHMARK(tempConversion);

}  // namespace

BENCHMARK_MAIN();
