#include "tests/support/document_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/support/dbdump_oracle.h"
#include "tests/support/document_listings.h"
#include "tests/support/savedump_oracle.h"

namespace testing_support {

namespace fs = std::filesystem;
using nlohmann::json;

using document_listings::bytesOf;

namespace {

// Keyed by the binary's file name; a program that has no entry here gets no --json check at all.
const std::map<std::string, std::string> inputs = {
    {"maplist", "morvdat.asc"}, {"savedump", "morvaine.sv"}, {"dbdump", "mv.dat"}};

// A folder of the contents: a name ending in '/' is a folder.
void fill(const TempDir& dir, const std::map<std::string, std::string>& contents) {
  for (const auto& [name, bytes] : contents) {
    if (name.back() == '/') {
      fs::create_directories(dir.path() / name);
    } else {
      // The parent is made here too, so a file can be written whether or not its folder has an
      // entry of its own.
      fs::create_directories((dir.path() / name).parent_path());
      dir.write(name, bytes);
    }
  }
}

// Reads a signed little-endian integer: the loop goes from the highest byte down, and the cast to
// int16_t extends the sign, so FF FF with size 2 gives 65535 and then -1. A record shorter than
// its layout makes p.at throw instead of yielding a wrong value.
std::int64_t le(const std::string& p, std::size_t at, int size) {
  std::uint32_t u = 0;
  for (int i = size - 1; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p.at(at + i));
  return size == 2 ? static_cast<std::int16_t>(u) : static_cast<std::int32_t>(u);
}

// The payloads of the first n records of an unformatted file, read by the
// framing's rules; fewer when the file ends or breaks them.
std::vector<std::string> payloads(const std::string& f, std::size_t n) {
  std::vector<std::string> out;
  std::size_t at = 1;
  if (f.empty() || static_cast<unsigned char>(f[0]) != 0x4B) return out;
  while (out.size() < n) {
    std::string p;
    for (;;) {
      if (at >= f.size()) return out;
      const auto m = static_cast<unsigned char>(f[at]);
      if (m == 0x82) return out;  // the end mark; 83 to FF are final segments of that many
      // Segment 81 carries 128 bytes and says that the record goes on; any other length ends it. A
      // record of 300 bytes is thus 81, 128 bytes, 81, the same again, and then 44, 44 bytes, 44
      // (lengths in decimal, marks in hex).
      const std::size_t len = m == 0x81 ? 128 : m;
      // The length byte must stand again after the data. A record cut short or badly closed is
      // dropped whole, since p joins the result only after its final segment.
      if (at + len + 1 >= f.size() || f[at + len + 1] != f[at]) return out;
      p.append(f, at + 1, len);
      at += len + 2;
      if (m != 0x81) break;
    }
    out.push_back(p);
  }
  return out;
}

// A variable of mv.dat or a field of the save record: name, bytes per
// element (2, 4, or 0 for four characters), count.
struct Var {
  std::string name;
  int size;
  int count;
};

// The variables of mv.dat's records 2 to 4, record by record in record
// order, as the oracle has them.
const std::vector<std::vector<Var>> dbRecords = [] {
  std::vector<std::vector<Var>> records;
  for (int r = 2; r <= 4; ++r) {
    std::vector<Var>& vars = records.emplace_back();
    for (const dbdump_oracle::Field& f : dbdump_oracle::recordFields(r)) {
      const int size =
          f.type == dbdump_oracle::Type::Text4 ? 0 : dbdump_oracle::elementSize(f.type);
      vars.push_back({std::string(f.name), size, f.count});
    }
  }
  return records;
}();

// The save record's fields in record order.
const std::vector<Var> saveFields = [] {
  std::vector<Var> fields;
  for (const savedump_oracle::Field& f : savedump_oracle::fields) {
    fields.push_back({std::string(f.name), static_cast<int>(f.size), static_cast<int>(f.count)});
  }
  return fields;
}();

json values(const std::string& p, std::size_t& at, const Var& v) {
  json a = json::array();
  for (int k = 0; k < v.count; ++k) {
    if (v.size == 0) {
      a.push_back(p.substr(at, 4));
      at += 4;
    } else {
      a.push_back(le(p, at, v.size));
      at += static_cast<std::size_t>(v.size);
    }
  }
  return a;
}

// Offsets come from the running position: place fills 100 elements of 2 bytes from offset 0, so
// prop must be field 2 at offset 200.
void checkSavedump(const json& doc, const std::string& file, const std::string& listing) {
  const auto p = payloads(file, 1);
  ASSERT_EQ(p.size(), 1u);
  std::size_t at = 0;
  int place = 0;
  for (const Var& v : saveFields) {
    const json& f = doc.at("fields").at(v.name);
    EXPECT_EQ(f.at("field"), ++place) << v.name;
    EXPECT_EQ(f.at("offset"), at) << v.name;
    EXPECT_EQ(f.at("type"), v.size == 2 ? "i16" : "i32") << v.name;
    json want = values(p[0], at, v);
    EXPECT_EQ(f.at("value"), v.count == 1 ? want[0] : want) << v.name;
  }
  // The loop proves only that the expected fields are there; the count proves that there are no
  // others.
  EXPECT_EQ(doc.at("fields").size(), 49u);
  EXPECT_BYTES_EQ(document_listings::savedumpListing(doc), listing);
}

void checkDbdump(const json& doc, const std::string& file, const RunResult& listing) {
  const auto p = payloads(file, 4);
  ASSERT_EQ(p.size(), 4u);
  // These two stand in the document as tables of their own, not under its variables, so their
  // values are set aside for the checks after the loop.
  json travel, lines;
  for (std::size_t r = 0; r < 3; ++r) {
    std::size_t at = 0;
    for (const Var& v : dbRecords[r]) {
      // The file's first record is skipped: layout r belongs to payload r + 1.
      json want = values(p[r + 1], at, v);
      if (v.name == "travel") {
        travel = want;
      } else if (v.name == "lines") {
        lines = want;
      } else if (v.size == 0) {
        // Texts compared as bytes, which a test may make anything.
        std::vector<std::string> got;
        for (const json& t : doc.at("variables").at(v.name)) got.push_back(bytesOf(t));
        EXPECT_EQ(got, want.get<std::vector<std::string>>()) << v.name;
      } else {
        EXPECT_EQ(doc.at("variables").at(v.name), v.count == 1 ? want[0] : want) << v.name;
      }
    }
  }
  // The 2 stands for travel and lines, which the document keeps elsewhere.
  EXPECT_EQ(doc["variables"].size() + 2,
            dbRecords[0].size() + dbRecords[1].size() + dbRecords[2].size());
  // The file's flat 745 words are 149 rows of 5, so word 7 must be at row 1, column 2.
  for (std::size_t i = 0; i < 745; ++i) EXPECT_EQ(doc["travel"][i / 5][i % 5], travel[i]) << i;
  ASSERT_EQ(doc["lines"].size(), 846u);
  for (std::size_t r = 0; r < 846; ++r) {
    const json& row = doc["lines"][r];
    EXPECT_EQ(row["rowend"], 25 * (r + 1));
    const std::string b = bytesOf(row["text"]);
    for (std::size_t k = 0; k < 25; ++k) {
      const json& w = lines[25 * r + k];
      EXPECT_EQ(row["words"][k], w);
      // The text must hold the same word as the number does, low byte first: the bytes "AB" are 65
      // + 256 * 66 = 16961.
      EXPECT_EQ(static_cast<std::int16_t>((static_cast<unsigned char>(b[2 * k + 1]) << 8) |
                                          static_cast<unsigned char>(b[2 * k])),
                w.get<int>());
    }
  }
  // The chain walked again from the file's words.
  std::set<int> seen;
  // Positions count from 1. If word 1 holds 26 and word 26 holds -1, the chain has two visits, (1,
  // 26) and (26, -1), and ends with "end value".
  int pos = 1;
  std::string end;
  std::size_t n = 0;
  for (;;) {
    const int val = lines[static_cast<std::size_t>(pos - 1)];
    // Stops before the next lines index past the document's chain when that is shorter than the
    // file's.
    ASSERT_LT(n, doc["chain"].size());
    EXPECT_EQ(doc["chain"][n]["linkpos"], pos);
    EXPECT_EQ(doc["chain"][n]["linkval"], val);
    ++n;
    seen.insert(pos);
    if (val == -1) {
      end = "end value";
      break;
    }
    // The sign does not change the target: -30 leads to word 30 just as 30 does. Only -1 is
    // special, and it was handled above.
    const int next = std::abs(val);
    if (next == 0 || next > 21150) {
      end = "no word of the store";
      break;
    }
    // Without this a chain that loops would never end; each step now adds a new position or stops.
    if (seen.count(next) != 0) {
      end = "already visited";
      break;
    }
    pos = next;
  }
  EXPECT_EQ(doc["chain"].size(), n);
  EXPECT_EQ(doc["chainEnd"], end);
  // The listing shows the same values wherever its columns can.
  const std::string want = document_listings::dbdumpListing(doc);
  if (listing.status == 0) {
    EXPECT_BYTES_EQ(want, listing.out);
  } else {
    // A listing that failed on its scratch file shows only its first part.
    const std::size_t shown = std::min(want.size(), listing.out.size());
    EXPECT_BYTES_EQ(want.substr(0, shown), listing.out.substr(0, shown));
  }
}

// What a text database holds, read again by its fixed columns, or nothing
// for a file that this plain reading cannot be sure of (a CR that ends no
// line, a number field of anything but blanks, a sign and digits).
struct TextDatabase {
  std::map<long, std::string> desc, vocab;
  std::vector<std::vector<long>> rows;  // the terminator last
};

// Blanks around the number are dropped and an all-blank field counts as 0. A sign alone, or a
// blank between digits as in "1 2", gives nothing. The widths in use, 4 and 7, keep stol within
// range.
std::optional<long> number(const std::string& line, std::size_t from, std::size_t width) {
  std::string f = from < line.size() ? line.substr(from, width) : "";
  f.erase(0, f.find_first_not_of(' '));
  f.erase(f.find_last_not_of(' ') + 1);
  if (f.empty()) return 0;
  std::size_t at = f[0] == '-' || f[0] == '+' ? 1 : 0;
  if (at == f.size() || f.find_first_not_of("0123456789", at) != std::string::npos) {
    return std::nullopt;
  }
  return std::stol(f);
}

// Pads a short or missing field with blanks, so that a line whose trailing blanks were left out
// still compares equal at full width.
std::string columns(const std::string& line, std::size_t from, std::size_t width) {
  std::string t = from < line.size() ? line.substr(from, width) : "";
  return t + std::string(width - t.size(), ' ');
}

std::optional<TextDatabase> readTextDatabase(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.find('\r') != std::string::npos) return std::nullopt;
    lines.push_back(l);
  }
  TextDatabase db;
  std::size_t i = 1;  // after the header line
  // Hands out the lines in turn, then null; the pointers stay valid because lines no longer grows.
  auto next = [&]() -> const std::string* { return i < lines.size() ? &lines[i++] : nullptr; };
  for (int section = 1; section <= 4; ++section) {
    if (next() == nullptr) return std::nullopt;  // the section line
    long lastno = 0;
    for (;;) {
      const std::string* l = next();
      if (l == nullptr) return std::nullopt;
      const auto n = number(*l, 0, 4);
      if (!n) return std::nullopt;
      if (section == 3) {
        std::vector<long> row{*n};
        for (std::size_t k = 0; k < 10; ++k) {
          const auto v = number(*l, 4 + 7 * k, 7);
          if (!v) return std::nullopt;
          row.push_back(*v);
        }
        db.rows.push_back(row);
        // The row that ends the section was already stored above, which is what makes the
        // terminator the last of rows.
        if (*n == -1) break;
      } else if (section == 4) {
        if (*n > 999) break;
        db.vocab[*n] = columns(*l, 4, 4);
      } else {
        if (*n == -1) break;
        // Of neighbouring lines with the same number in section 1 only the first is kept: lines
        // numbered 1, 1, 2 give the first and the third. Elsewhere a later entry replaces an
        // earlier one, and sections 1 and 2 share desc.
        if (section == 1 && *n == lastno) continue;
        lastno = *n;
        db.desc[*n] = columns(*l, 4, 72);
      }
    }
  }
  return db;
}

// The document holds what the file gave: every description and word by its
// number (null where none came), and every travel row with its words up to
// the first 0.
void checkMaplistFile(const json& doc, const std::string& file) {
  const auto db = readTextDatabase(file);
  // A file that this reader gives up on is no failure; the comparison with the listing still runs
  // in the caller.
  if (!db) return;
  // Each entry's text against the file's text of that number.
  const auto byNumber = [](const json& entries, const char* number, const char* text,
                           const auto& file) {
    for (const json& e : entries) {
      const auto it = file.find(e.at(number));
      if (it == file.end()) {
        EXPECT_TRUE(e.at(text).is_null()) << e;
      } else {
        EXPECT_EQ(bytesOf(e.at(text)), it->second) << e;
      }
    }
  };
  byNumber(doc.at("desc"), "location", "text", db->desc);
  byNumber(doc.at("vocab"), "number", "word", db->vocab);
  // The document keeps the terminator apart, so its table is one row shorter than rows.
  ASSERT_EQ(doc.at("trvtab").size() + 1, db->rows.size());
  for (std::size_t r = 0; r + 1 < db->rows.size(); ++r) {
    const json& row = doc["trvtab"][r];
    const std::vector<long>& want = db->rows[r];
    EXPECT_EQ(row.at("location"), want[0]);
    EXPECT_EQ(row.at("number"), want[1]);
    std::vector<long> words;
    // Columns 0 and 1 are the location and the number, which leaves at most nine words. A row 1 2
    // 2 44 29 0 gives the words 2, 44 and 29.
    for (std::size_t c = 2; c < 11 && want[c] != 0; ++c) words.push_back(want[c]);
    ASSERT_EQ(row.at("words").size(), words.size()) << row;
    for (std::size_t k = 0; k < words.size(); ++k) EXPECT_EQ(row["words"][k]["number"], words[k]);
  }
  EXPECT_EQ(doc.at("terminator"), db->rows.back());
}

// maplist's listing shows the document's rows, each word as the vocabulary
// holds it.
void checkMaplist(const json& doc, const std::string& listing) {
  EXPECT_BYTES_EQ(document_listings::maplistListing(doc), listing);
  for (const json& row : doc.at("trvtab")) {
    for (const json& w : row.at("words")) {
      // Vocabulary numbers start at 1 and the array at 0. The sizes below are fixed, as numbers
      // that the file never gave have entries too, with null for the text.
      EXPECT_EQ(doc["vocab"][w["number"].get<std::size_t>() - 1]["word"], w["word"]);
    }
  }
  EXPECT_EQ(doc["desc"].size(), 140u);
  EXPECT_EQ(doc["vocab"].size(), 100u);
  EXPECT_EQ(doc["terminator"][0], -1);
}

void keepDocument(const std::string& program, const std::string& out) {
  const char* to = std::getenv("MORV_DOCUMENT_DIR");
  if (to == nullptr || *to == '\0') return;
  static int count = 0;
  std::error_code ec;
  fs::create_directories(to, ec);
  // The process id keeps test processes running side by side apart, and the counter the documents
  // of one process.
  std::ofstream(fs::path(to) / (program + "-" + std::to_string(::getpid()) + "-" +
                                std::to_string(++count) + ".json"),
                std::ios::binary)
      << out;
}

}  // namespace

std::optional<std::map<std::string, std::string>> plainContents(const fs::path& dir) {
  std::map<std::string, std::string> c;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    // The status of the entry itself, not of what a link points to, so that a link ends in the
    // refusal below.
    const fs::file_status st = e.symlink_status();
    const std::string name = fs::relative(e.path(), dir).string();
    if (fs::is_directory(st)) {
      // The trailing slash is the mark by which fill knows a folder when it builds the copy.
      c[name + "/"] = "";
    } else if (fs::is_regular_file(st)) {
      std::ifstream in(e.path(), std::ios::binary);
      if (!in) return std::nullopt;
      std::ostringstream s;
      s << in.rdbuf();
      c[name] = s.str();
    } else {
      return std::nullopt;
    }
  }
  if (ec) return std::nullopt;
  return c;
}

void checkDocumentRun(const std::string& binary, const std::map<std::string, std::string>& before,
                      const RunResult& listing) {
  const std::string program = fs::path(binary).filename().string();
  const auto in = inputs.find(program);
  if (in == inputs.end()) return;
  TempDir dir;
  fill(dir, before);
  RunOptions asDocument;
  asDocument.args = {"--json"};
  const RunResult r = runIn(binary, dir, asDocument);
  // Contents that cannot be read come back empty and so differ from before, which fails the check
  // as well.
  EXPECT_EQ(plainContents(dir.path()), before) << program << " --json changed its folder";
  const auto file = before.find(in->second);
  if (listing.status != 0 && listing.out.empty()) {
    // A listing that failed on its input: the document fails the same way,
    // except that a missing input is reported rather than created.
    EXPECT_EQ(r.status, listing.status) << r.err;
    EXPECT_EQ(r.out, "");
    // With the input missing the two reports may differ, so only the status and the empty output
    // are compared.
    if (file != before.end()) {
      EXPECT_EQ(r.err, listing.err);
    }
    return;
  }
  ASSERT_EQ(r.status, 0) << program << " --json: " << r.err;
  // A listing that failed after printing something has a report of its own that the document run
  // need not share.
  if (listing.status == 0) {
    EXPECT_EQ(r.err, listing.err);
  }
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  keepDocument(program, r.out);
  const json doc = json::parse(r.out);
  EXPECT_EQ(doc.at("schema"), program + ".schema.json");
  EXPECT_EQ(doc.at("version"), 1);
  if (program == "savedump") {
    checkSavedump(doc, file->second, listing.out);
  } else if (program == "dbdump") {
    // Gets the whole result, not just the output, because a dbdump listing that failed part way is
    // still compared as far as it goes; maplist is checked only after a listing that succeeded.
    checkDbdump(doc, file->second, listing);
  } else if (listing.status == 0) {
    checkMaplistFile(doc, file->second);
    checkMaplist(doc, listing.out);
  }
}

}  // namespace testing_support
