#include "tests/support/document_listings.h"

#include <sstream>
#include <vector>

#include "tests/support/dbdump_listing.h"

namespace document_listings {

using nlohmann::json;

namespace {

// The order in which savedump lists the fields.
const char* const saveListingOrder =
    "abb sv24 atloc sv41 sv30 sv32 sv33 sv35 sv49 cond sv23 sv18 sv28 dloc dseen sv40 fixd fixed "
    "sv29 hinted hintlc hints sv27 sv44 itk sv21 sv45 sv22 sv20 link sv31 sv39 sv25 sv38 sv26 sv36 "
    "sv13 sv46 sv47 sv34 plac place prop sv42 sv16 sv17 sv19 sv37 sv48";

// A text or, for null, the zeros that the listing prints for an entry that
// the file never gave.
std::string shown(const json& text, std::size_t length) {
  return text.is_null() ? std::string(length, '\0') : bytesOf(text);
}

}  // namespace

std::string field(std::int64_t v, std::size_t w) {
  return dbdump_listing::field(v, static_cast<int>(w));
}

std::string bytesOf(const json& text) {
  std::string s;
  const std::string& u = text.get_ref<const std::string&>();
  for (std::size_t i = 0; i < u.size(); ++i) {
    const auto c = static_cast<unsigned char>(u[i]);
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (i + 1 < u.size()) {
      s += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(u[++i]) & 0x3F));
    }
  }
  return s;
}

std::string savedumpListing(const json& doc) {
  // Every field after two empty lines, ten i16 values of 8 columns or five
  // i32 values of 16 to a line.
  std::string s;
  std::istringstream order(saveListingOrder);
  std::string name;
  while (order >> name) {
    const json& f = doc.at("fields").at(name);
    const bool wide = f.at("type") == "i32";
    const json values = f.at("value").is_array() ? f["value"] : json::array({f["value"]});
    s += "\r\n\r\n";
    const std::size_t perLine = wide ? 5 : 10;
    for (std::size_t k = 0; k < values.size(); ++k) {
      s += field(values[k].get<std::int64_t>(), wide ? 16 : 8);
      if (k + 1 == values.size() || (k + 1) % perLine == 0) s += "\r\n";
    }
  }
  return s;
}

std::string maplistListing(const json& doc) {
  std::vector<std::string> lines;
  std::int64_t lastlc = 0;
  for (const json& row : doc.at("trvtab")) {
    const std::int64_t loc = row.at("location");
    if (loc != lastlc) {
      lastlc = loc;
      const json& d = doc.at("desc").at(static_cast<std::size_t>(loc - 1));
      lines.push_back("");
      lines.push_back("");
      lines.push_back(field(d.at("location"), 4) + "  " + shown(d.at("text"), 72));
    }
    std::string line = field(row.at("number").get<std::int64_t>(), 7);
    std::size_t k = 0;
    for (const json& w : row.at("words")) {
      line += "  " + shown(w.at("word"), 4);
      ++k;
    }
    for (; k < 9; ++k) line += "      ";
    lines.push_back(line);
  }
  // A console line is ended when the next record comes; STOP ends the open
  // line, writes its own, and the end of the run ends that one again.
  if (lines.empty()) return "Stop - Program terminated.\r\n";
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i == 0 ? "" : "\r\n") + lines[i];
  return s + "\r\nStop - Program terminated.\r\n\r\n";
}

std::string dbdumpListing(const json& doc) {
  dbdump_listing::ConsoleBytes c;
  c.records({"1travel", "", ""});
  std::int64_t last = 0;
  for (const json& row : doc.at("travel")) {
    std::string r;
    for (const json& v : row) r += field(v.get<std::int64_t>(), 14);
    last += 5;
    c.record(r + field(last, 6));
  }
  c.records({"1lines", "", ""});
  // The rows as they print: each word's two bytes and a blank, and under
  // them the values of the words that the chain visits in the row, each over
  // its cell and the next, the later over the earlier.
  std::vector<std::string> text, value;
  for (const json& row : doc.at("lines")) {
    std::string t;
    const std::string b = bytesOf(row.at("text"));
    for (std::size_t k = 0; k + 1 < b.size() && k < 50; k += 2) t += b.substr(k, 2) + " ";
    text.push_back(t);
    value.push_back(std::string(78, ' '));
  }
  std::size_t row = 0;
  std::size_t rows = text.size();
  for (const json& visit : doc.at("chain")) {
    const std::int64_t pos = visit.at("linkpos");
    const std::int64_t val = visit.at("linkval");
    if (pos < 1 || pos > static_cast<std::int64_t>(25 * text.size())) break;
    while (pos > static_cast<std::int64_t>(25 * (row + 1))) ++row;
    const auto cell = static_cast<std::size_t>(pos - 1) % 25;
    if (val != 0) text[row].replace(3 * cell, 2, val < 0 ? "##" : "//");
    value[row].replace(3 * cell, 6, field(val, 6));
    if (val == -1) rows = row + 1;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    c.record("   " + text[r] + field(25 * static_cast<std::int64_t>(r + 1), 6));
    c.record(" " + value[r]);
  }
  const json& vars = doc.at("variables");
  dbdump_listing::Variables v;
  v.ints = [&vars](const std::string& name) {
    const json& x = vars.at(name);
    return x.is_array() ? x.get<std::vector<std::int32_t>>()
                        : std::vector<std::int32_t>{x.get<std::int32_t>()};
  };
  for (const json& t : vars.at("atab")) v.atab.push_back(bytesOf(t));
  dbdump_listing::variablesAndBanner(c, v);
  return c.finish();
}

}  // namespace document_listings
