#include "tests/support/document_listings.h"

#include <vector>

#include "tests/support/dbdump_oracle.h"
#include "tests/support/maplist_oracle.h"
#include "tests/support/savedump_oracle.h"

namespace document_listings {

using nlohmann::json;

namespace {

// A text or, for null, the zeros that the listing prints for an entry that
// the file never gave.
std::string shown(const json& text, std::size_t length) {
  return text.is_null() ? std::string(length, '\0') : bytesOf(text);
}

// A number or an array of numbers as the elements of an array.
std::vector<std::int32_t> elements(const json& v) {
  return v.is_array() ? v.get<std::vector<std::int32_t>>()
                      : std::vector<std::int32_t>{v.get<std::int32_t>()};
}

}  // namespace

std::string field(std::int64_t v, std::size_t w) {
  return dbdump_oracle::field(v, static_cast<int>(w));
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
  const json& fields = doc.at("fields");
  return savedump_oracle::listingBytes(savedump_oracle::listingLines(
      [&fields](const savedump_oracle::Field& f, std::size_t element) {
        return elements(fields.at(std::string(f.name)).at("value")).at(element - 1);
      }));
}

std::string maplistListing(const json& doc) {
  std::vector<std::string> lines;
  std::int64_t lastlc = 0;
  for (const json& row : doc.at("trvtab")) {
    const std::int64_t loc = row.at("location");
    if (loc != lastlc) {
      lastlc = loc;
      const json& d = doc.at("desc").at(static_cast<std::size_t>(loc - 1));
      for (std::string& l : maplist_oracle::header(d.at("location"), shown(d.at("text"), 72))) {
        lines.push_back(l);
      }
    }
    std::vector<std::string> words;
    for (const json& w : row.at("words")) words.push_back(shown(w.at("word"), 4));
    lines.push_back(maplist_oracle::exitLine(row.at("number"), words));
  }
  return maplist_oracle::listing(lines);
}

std::string dbdumpListing(const json& doc) {
  std::vector<std::int32_t> travel;
  for (const json& row : doc.at("travel")) {
    for (const json& v : row) travel.push_back(v.get<std::int32_t>());
  }
  // The rows as they print, and over them the words that the chain visits,
  // each in the row the walk has reached, the later over the earlier; the
  // rows up to the one that holds the end value, all of them after a break.
  std::vector<dbdump_oracle::StoreRow> rows;
  for (const json& row : doc.at("lines")) {
    rows.push_back(dbdump_oracle::plainRow(row.at("rowend"), bytesOf(row.at("text"))));
  }
  std::size_t row = 0;
  std::size_t shown = rows.size();
  for (const json& visit : doc.at("chain")) {
    const std::int64_t pos = visit.at("linkpos");
    const std::int64_t val = visit.at("linkval");
    if (pos < 1 || pos > static_cast<std::int64_t>(25 * rows.size())) break;
    while (pos > static_cast<std::int64_t>(25 * (row + 1))) ++row;
    dbdump_oracle::draw(rows[row], static_cast<int>(pos), static_cast<std::int16_t>(val));
    if (val == -1) shown = row + 1;
  }
  rows.resize(shown);
  const json& vars = doc.at("variables");
  dbdump_oracle::Values v;
  v.ints = [&vars](const std::string& name) { return elements(vars.at(name)); };
  for (const json& t : vars.at("atab")) v.atab.push_back(bytesOf(t));
  dbdump_oracle::ConsoleBytes c;
  dbdump_oracle::travelAndStore(c, travel, rows);
  dbdump_oracle::variablesAndBanner(c, v);
  return c.finish();
}

}  // namespace document_listings
