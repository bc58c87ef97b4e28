// Writes the invented seed inputs of the fuzz targets, one folder per target:
//   fuzz_seeds <folder>
// Each seed is a small file that reaches one path of the reader or program:
// well-formed files, short ones, odd framing, odd number fields.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "recio/unformatted_writer.h"

namespace {

using recio::Payload;
using recio::UnformattedFile;

std::string root;
bool ok = true;

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  std::string dir = root + "/" + target;
  ::mkdir(dir.c_str(), 0755);
  std::ofstream f(dir + "/" + name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ok = ok && static_cast<bool>(f);
}

std::string text(const UnformattedFile& file) {
  return std::string(file.bytes().begin(), file.bytes().end());
}

void seed(const std::string& target, const std::string& name, const UnformattedFile& file) {
  seed(target, name, text(file));
}

// The reader targets take a first byte that chooses the layout (five) or the
// item lists (two) to read with: each of their seeds is written once for
// every choice.
void formattedSeed(const std::string& name, const std::string& bytes) {
  for (char k = 0; k < 5; ++k) seed("formatted_read", name + "." + char('0' + k), k + bytes);
}

void unformattedSeed(const std::string& name, const std::string& bytes) {
  for (char k = 0; k < 2; ++k) seed("unformatted_read", name + "." + char('0' + k), k + bytes);
}

void unformattedSeed(const std::string& name, const UnformattedFile& file) {
  unformattedSeed(name, text(file));
}

// A small text database: every section, a repeated long line, a short line,
// a travel row with letters past its last field, a vocabulary end.
const char* const kTextDatabase =
    "MORVAINE TEST MAP\r\n"
    "   1\r\n"
    "   1You stand at the edge of a salt marsh.\r\n"
    "   1Reeds rise on every side.\r\n"
    "   2A narrow causeway.\r\n"
    "   3Inside the ruined tower.\r\n"
    "  -1\r\n"
    "   2\r\n"
    "   2Causeway.\r\n"
    "  -1\r\n"
    "   3\r\n"
    "   1      2      4      5\r\n"
    "   2      1      6      7      8                                            XYZZY\r\n"
    "   2      3     -9\r\n"
    "   3      2      6\r\n"
    "  -1\r\n"
    "   4\r\n"
    "   4EAST\r\n"
    "   5E\r\n"
    "   6WEST\r\n"
    "   7W\r\n"
    "   8BACK\r\n"
    "1000END\r\n"
    "after the end: never read\r\n";

std::string textSeeds() {
  return std::string(kTextDatabase);
}

Payload databaseRecord4(bool chain) {
  Payload p;
  p.i32(51132).zeros(1584 - 4);  // linuse, then the scalars and tables before travel
  for (int i = 1; i <= 745; ++i) p.i32(i % 7 == 0 ? -i * 1000 : i * 31);
  p.zeros(7652 - 4564);
  for (int i = 0; i < 295; ++i) p.text(i % 2 == 0 ? "WEST" : "E   ");
  // The text store: the chain runs 1 -> 3 -> 4 -> 60 -> -80 -> 26 (earlier row) -> -1.
  std::vector<std::int16_t> lines(21150, 0x2020);
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i] = static_cast<std::int16_t>(0x4241 + i % 20);
  if (chain) {
    lines[0] = 3;
    lines[2] = 4;
    lines[3] = 60;
    lines[59] = -80;
    lines[79] = 26;
    lines[25] = -1;
  } else {
    lines[0] = -1;
  }
  for (auto v : lines) p.i16(v);
  ok = ok && p.size() == 51132;
  return p;
}

UnformattedFile database(bool chain) {
  UnformattedFile f;
  Payload r1, r2, r3;
  const std::string note = "compiled on a winter night, by hand";
  r1.text(note).zeros(58 - note.size());
  for (int i = 0; i < 50; ++i) r2.i16(static_cast<std::int16_t>(i * 3 - 20));
  for (int i = 0; i < 148; ++i) r3.i16(static_cast<std::int16_t>(i % 2 ? -i : i));
  f.header().record(r1).record(r2).record(r3).record(databaseRecord4(chain)).end();
  return f;
}

Payload saveRecord() {
  Payload p;
  for (int i = 0; i < 1310; ++i) p.i16(static_cast<std::int16_t>(i * 7 - 300));
  p.i32(-70000).zeros(2632 - 2624);
  for (int i = 0; i < 20; ++i) p.i32(i == 0 ? 100000 : -i);
  p.i16(-32768).i32(-2147483647 - 1).zeros(8);
  ok = ok && p.size() == 2726;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  root = argv[1];
  ::mkdir(root.c_str(), 0755);

  // Formatted reads: record bytes of every kind the number and text fields meet.
  formattedSeed("database.asc", textSeeds());
  formattedSeed("fields.txt",
                "  12  34\n12,34,56\n  -5\n+7\n-\n16#FF\n2#101 36#Z\n\t 1 2\n12\r99\n"
                "1#1\n16#1#2\n1.5\n12ab\n2147483647\n2147483648\n-2147483648\n\x1a\x1a\nlast line");
  formattedSeed("empty.txt", "");
  formattedSeed("long.txt", std::string(300, 'x') + "\n" + std::string(90, '7') + "\n");

  // The same past the end of the first read block: a prefix fills it.
  formattedSeed("across-block.txt",
                "\xff\x07"
                "  12,34\n" +
                    textSeeds());

  // Unformatted reads: the records of both programs and odd framing.
  Payload two;
  two.i16(1).i16(2);
  unformattedSeed("two-i16", UnformattedFile().header().record(two).end());
  unformattedSeed("no-end-mark", UnformattedFile().header().record(two));
  Payload p128;
  p128.zeros(128);
  unformattedSeed("split-empty-final",
                  UnformattedFile().header().recordSplit(p128.data(), 0).end());
  unformattedSeed("marker-83",
                  UnformattedFile().header().raw(std::vector<std::uint8_t>{0x83, 0, 0x83, 0x82}));
  unformattedSeed("save.sv", UnformattedFile().header().record(saveRecord()).end());
  unformattedSeed("mv.dat", database(false));
  {
    // After a block prefix: the records without their header byte.
    std::string across = text(UnformattedFile().record(saveRecord()).record(two).end());
    unformattedSeed("across-block", "\xff\x50" + across);
  }

  // Whole runs of the three programs.
  seed("maplist_run", "morvdat.asc", textSeeds());
  {
    // A header line that fills the first read block but 40 bytes.
    std::string sections = textSeeds().substr(textSeeds().find('\n') + 1);
    seed("maplist_run", "across-block.asc", "\xff\x28" + sections);
  }
  seed("maplist_run", "short.asc",
       "HEADER\n   1\n   7Ledge.\n  -1\n   2\n  -1\n   3\n  -1\n   4\n1000\n");
  seed("savedump_run", "morvaine.sv", UnformattedFile().header().record(saveRecord()).end());
  Payload tail;
  tail.zeros(3000);
  seed("savedump_run", "longer.sv", UnformattedFile().header().record(tail).record(two));
  seed("dbdump_run", "mv.dat", database(true));
  seed("dbdump_run", "end-at-once.dat", database(false));

  if (!ok) {
    std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
