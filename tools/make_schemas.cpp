// Writes the JSON schemas of the three programs' documents into a folder:
//   make_schemas <folder>
// as maplist.schema.json, savedump.schema.json and dbdump.schema.json. The
// members of dbdump's variables and of savedump's fields come from the
// programs' own tables (dbdump/dbdump.h, savedump/savedump.h), so a
// variable or field added there is in the schema too; the test
// Schemas.TheSourcesHoldTheGeneratedSchemas keeps schemas/ equal to what
// this writes. Every member has a description, which says what the
// programs' manual pages say.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "dbdump/dbdump.h"
#include "maplist/maplist.h"
#include "savedump/savedump.h"

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------
// Pieces every schema uses.

// The schema with its description first.
Json described(const Json& schema, const std::string& description) {
  // ordered_json keeps members in the order they are inserted, so the description has to go in
  // before the loop copies the rest. A "description" already at the top level of schema would
  // replace the text given here.
  Json d = {{"description", description}};
  for (const auto& member : schema.items()) d[member.key()] = member.value();
  return d;
}

// The name is only joined to the path, not looked up: whatever is named here must also be in the
// defs handed to document(), or the reference leads nowhere. Draft 2020-12 applies the members
// that stand beside a $ref as well, so described() and the savedump fields can add to a reference.
Json ref(const std::string& def) {
  return {{"$ref", "#/$defs/" + def}};
}

// Both limits are allowed values: integer(0, 9) accepts 0 and 9 and refuses 10.
Json integer(long long minimum, long long maximum) {
  return {{"type", "integer"}, {"minimum", minimum}, {"maximum", maximum}};
}

// Equal limits fix the length: with 20 and 20 the array must hold exactly twenty items.
Json arrayOf(Json items, long long minItems, long long maxItems) {
  return {{"type", "array"},
          {"items", std::move(items)},
          {"minItems", minItems},
          {"maxItems", maxItems}};
}

// An object of exactly these members, in this order, all required.
Json object(const Json& properties) {
  // Started as an array, because a default Json is null and would stay null for an object without
  // members. The keys are read from properties, so a member added there becomes required with no
  // further change, and additionalProperties refuses a member that is not listed.
  Json required = Json::array();
  for (const auto& member : properties.items()) required.push_back(member.key());
  return {{"type", "object"},
          {"additionalProperties", false},
          {"required", required},
          {"properties", properties}};
}

// The schema of a document: its first members, "schema" and "version", then
// the members given.
Json document(const std::string& program, const std::string& description, Json properties,
              Json defs) {
  Json all = {
      {"schema",
       described({{"const", program + ".schema.json"}}, "The name of this schema's file.")},
      {"version", described({{"const", 1}},
                            "Changes whenever a change to the document would break a script.")},
  };
  // properties is this function's own copy, so its values can be moved out. A member named
  // "schema" or "version" would replace the one set above.
  for (auto& member : properties.items()) all[member.key()] = std::move(member.value());
  Json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                 {"$id", program + ".schema.json"},
                 {"title", program + " --json"},
                 {"description", description}};
  // Built only after all the members are in, so that "schema" and "version" are required like the
  // others. The document is itself the object, so the parts of body are lifted to the top level,
  // behind the title and description, and $defs comes last.
  Json body = object(all);
  for (auto& member : body.items()) schema[member.key()] = std::move(member.value());
  schema["$defs"] = std::move(defs);
  return schema;
}

// The keys are the type names that the savedump and dbdump schemas pass to ref() from a variable,
// so a key renamed here has to be renamed there too.
Json numberDefs() {
  return {{"i16", described(integer(-32768, 32767), "A two-byte integer.")},
          {"i32", described(integer(-2147483648LL, 2147483647LL), "A four-byte integer.")}};
}

// Only 1 takes the singular: 1 gives "1 i16 value", 20 gives "20 i16 values" and 0 would give "0
// i16 values".
std::string plural(std::size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---------------------------------------------------------------------------
// maplist.

Json maplistSchema() {
  using namespace maplist;
  // The length appears in the description alone; the schema accepts a string of any length, or
  // null.
  const auto textOrNull = [](int length) {
    return described({{"type", {"string", "null"}}},
                     "The " + std::to_string(length) +
                         " characters as stored, or null where no record gave the entry.");
  };
  Json defs = numberDefs();
  defs["word"] = described(object({{"number", described(integer(1, vocMax), "The word number.")},
                                   {"word", textOrNull(4)}}),
                           "A word number with its word.");
  // The words stop before the first 0, so their number varies: 12, 45, 0 in columns 3 to 5 gives
  // two elements, a 0 in column 3 gives an empty array, and nine is the most that columns 3 to 11
  // can hold.
  Json travelRow =
      object({{"location", described(integer(0, descMax), "Column 1: the location.")},
              {"number", described(ref("i32"), "Column 2, as it stands.")},
              {"words", described(arrayOf(ref("word"), 0, 9),
                                  "Columns 3 to 11 up to the first 0: each a number with its four "
                                  "characters as word, or null for a number that no vocabulary "
                                  "record gave.")}});
  Json terminator = arrayOf(ref("i32"), 11, 11);
  // prefixItems rules the first element, and items then applies only to those after it: the row
  // must start with -1, and the other ten values may be any i32.
  terminator["prefixItems"] = Json::array({{{"const", -1}}});
  // desc and vocab have a fixed length, so an entry that no record gave still has its element,
  // with null as its text. trvtab varies in length and stops at trvMax - 1, as the row that ends
  // the table is given apart.
  return document(
      "maplist",
      "The tables of a text database as the listing uses them: the description of every location "
      "(desc), the travel rows up to the row that starts with -1 (trvtab) and that row "
      "(terminator), and the vocabulary (vocab).",
      {{"desc",
        described(arrayOf(object({{"location", described(integer(1, descMax), "The location.")},
                                  {"text", textOrNull(72)}}),
                          descMax, descMax),
                  "The " + std::to_string(descMax) +
                      " description lines by location, as the listing keeps them: the first "
                      "line of a long description, replaced by the last short one.")},
       {"trvtab", described(arrayOf(travelRow, 0, trvMax - 1),
                            "Every travel row before the row that starts with -1, in file order.")},
       {"terminator", described(terminator, "The eleven values of the row that starts with -1.")},
       {"vocab", described(arrayOf(ref("word"), vocMax, vocMax),
                           "The " + std::to_string(vocMax) + " words by number.")}},
      defs);
}

// ---------------------------------------------------------------------------
// savedump.

Json savedumpSchema() {
  using namespace savedump;
  Json defs = numberDefs();
  // The shape that all fields share. The value has a description but no type here, since its type
  // and length differ from field to field; the loop below adds them for each one.
  defs["field"] = described(
      object({{"field", described(integer(1, fields.size()), "Its place in the record, from 1.")},
              {"offset", described(integer(0, 2725), "Its first byte in the record.")},
              {"type", described({{"enum", {"i16", "i32"}}}, "The type of its values.")},
              {"value",
               {{"description",
                 "A number for a scalar, or an array of its values, element 1 first."}}}}),
      "A field of the save record.");
  Json members = Json::object();
  for (std::size_t place = 0; place < fields.size(); ++place) {
    // Two numberings meet here: place counts in record order and also indexes offsets, while i is
    // the field's index in the listing's order. If inRecordOrder[0] were 4, the first member would
    // be fields[4] with offsets[0], described as number 5 of the listing.
    const std::size_t i = inRecordOrder[place];
    const Field& f = fields[i];
    const std::string type = f.type == Type::I16 ? "i16" : "i32";
    Json field =
        described(ref("field"), "Field " + std::to_string(f.position) + ": " +
                                    plural(f.count, type + " value", type + " values") +
                                    " at offset " + std::to_string(offsets[place]) + ", number " +
                                    std::to_string(i + 1) + " of the listing.");
    // These apply together with the shared definition and narrow it to this field's own numbers.
    // That definition refuses members it does not list, so a name added here must be added there
    // too. A count of 1 makes the value a bare number, not an array of one.
    field["properties"] = {
        {"field", {{"const", f.position}}},
        {"offset", {{"const", offsets[place]}}},
        {"type", {{"const", type}}},
        {"value", f.count == 1 ? ref(type) : arrayOf(ref(type), f.count, f.count)}};
    members[std::string(f.name)] = field;
  }
  return document(
      "savedump",
      "The save record of a save file: its " + std::to_string(fields.size()) +
          " fields by name, in record order, each with its place in the record (field, from 1), "
          "its byte offset, its type and its value, a number or an array of numbers, element 1 "
          "first.",
      {{"fields",
        described(object(members), "The " + std::to_string(fields.size()) +
                                       " fields of the save record by name, in record order.")}},
      defs);
}

// ---------------------------------------------------------------------------
// dbdump.

Json dbdumpSchema() {
  using namespace dbdump;
  // The result is used both in the descriptions and as the name of a definition. Whatever is
  // neither I16 nor I32 is taken as "word".
  const auto typeName = [](Type t) {
    return t == Type::I16 ? "i16" : t == Type::I32 ? "i32" : "word";
  };
  Json defs = numberDefs();
  defs["word"] = described({{"type", "string"}}, "Four characters as stored.");
  Json members = Json::object();
  for (const Variable& v : variables) {
    // A variable skipped here is not only left undescribed: object(members) refuses unlisted
    // names, so a document that gave it under "variables" would not match.
    if (shownApart(v)) continue;
    const std::string type = typeName(v.type);
    const std::string record = " of record " + std::to_string(v.record);
    // A Word variable is an array even with a count of 1, so a script can read it the same way for
    // any count.
    if (v.count == 1 && v.type != Type::Word) {
      members[std::string(v.name)] = described(ref(type), "An " + type + record + ".");
    } else {
      members[std::string(v.name)] =
          described(arrayOf(ref(type), v.count, v.count),
                    "The " + plural(v.count, type, type == "word" ? "words" : type + " values") +
                        record + ", element 1 first.");
    }
  }
  // Rows are counted as travel.count / 5 in whole numbers, so the count has to be a multiple of 5:
  // 12 entries would give two rows and leave two entries out.
  const Variable& travel = variables[variable(travelName)];
  // rowend is the last position of a row, counted from 1, so only multiples of rowWords fit: with
  // ten words to a row, 10, 20, 30 and so on up to storeWords.
  const Json row = object(
      {{"rowend", described({{"type", "integer"},
                             {"minimum", rowWords},
                             {"maximum", storeWords},
                             {"multipleOf", rowWords}},
                            "The position of the row's last word.")},
       {"words", described(arrayOf(ref("i16"), rowWords, rowWords),
                           "The row's " + std::to_string(rowWords) + " words as numbers.")},
       {"text", described({{"type", "string"}},
                          "The same words as text: the row's " + std::to_string(2 * rowWords) +
                              " bytes, two to a word, the low byte first.")}});
  // linkpos must lie inside the store, but linkval is the word just as read, so any i16 is
  // accepted, 0 and negative values included.
  const Json visit =
      object({{"linkpos", described(integer(1, storeWords), "The position visited.")},
              {"linkval", described(ref("i16"), "The word read there.")}});
  // The chain has at least one visit because the walk starts at position 1, and at most storeWords
  // because it ends on reaching a position already visited.
  return document(
      "dbdump",
      "A compiled database: the travel table five entries to a row, the text store's " +
          std::to_string(storeRows) + " rows of " + std::to_string(rowWords) +
          " words (values and the same words as text, the low byte of each word first), the "
          "link chain's visits in order with how the walk ended, and every other variable by "
          "name.",
      {{"travel", described(arrayOf(arrayOf(ref("i32"), 5, 5), travel.count / 5, travel.count / 5),
                            "The " + std::to_string(travel.count) +
                                " entries of the travel table, five to a row: " +
                                std::to_string(travel.count / 5) + " rows.")},
       {"lines", described(arrayOf(row, storeRows, storeRows),
                           "The " + std::to_string(storeRows) +
                               " rows of the text store, all of them: each row's last position, "
                               "its words as numbers and the same words as text.")},
       {"chain", described(arrayOf(visit, 1, storeWords),
                           "The visits of the link chain from position 1, in order, as the "
                           "listing walks it.")},
       {"chainEnd", described({{"enum", {"end value", "no word of the store", "already visited"}}},
                              "How the walk ended.")},
       {"variables", described(object(members),
                               "Every other variable of the four records by name, in record "
                               "order (the 58-byte block of record 1 excepted): a number for a "
                               "scalar, an array for a table, atab as an array of texts of four "
                               "characters.")}},
      defs);
}

bool write(const std::filesystem::path& path, const Json& schema) {
  // Binary mode keeps each line end a single '\n' on every platform, so the bytes do not depend on
  // where the tool runs. If the open fails, the stream is already in a failed state, the output
  // below does nothing and the result is false.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << schema.dump(2) << '\n';
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_schemas <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // With ec given, a failure here does not throw. It is not reported on its own either: if the
  // folder is still not there, the first write fails and leads to the message below.
  std::filesystem::create_directories(folder, ec);
  // The first failure stops the chain: the later schemas are neither built nor written, while
  // files already written stay in the folder.
  const bool written = write(folder / "maplist.schema.json", maplistSchema()) &&
                       write(folder / "savedump.schema.json", savedumpSchema()) &&
                       write(folder / "dbdump.schema.json", dbdumpSchema());
  if (!written) {
    std::fprintf(stderr, "make_schemas: cannot write the schemas into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
