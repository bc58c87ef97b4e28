#include "tests/support/dbdump_oracle.h"

#include <stdexcept>

namespace dbdump_oracle {

// Made when first asked for, so that tables of other files made from them
// at their start find them made.
const std::vector<Field>& recordFields(int record) {
  using enum Type;
  static const std::vector<Field> record2{
      {"abbnum", I16, 1}, {"axe", I16, 1},    {"back", I16, 1},   {"batter", I16, 1},
      {"bear", I16, 1},   {"bird", I16, 1},   {"bonus", I16, 1},  {"bottle", I16, 1},
      {"cage", I16, 1},   {"cave", I16, 1},   {"chain", I16, 1},  {"chasm", I16, 1},
      {"chest", I16, 1},  {"chloc", I16, 1},  {"chloc2", I16, 1}, {"clam", I16, 1},
      {"clock1", I16, 1}, {"clock2", I16, 1}, {"closed", I16, 1}, {"closng", I16, 1},
      {"coins", I16, 1},  {"daltlc", I16, 1}, {"detail", I16, 1}, {"dflag", I16, 1},
      {"dkill", I16, 1},  {"dloc", I16, 6},   {"door", I16, 1},   {"dprssn", I16, 1},
      {"dragon", I16, 1}, {"dseen", I16, 6},  {"dwarf", I16, 1},  {"eggs", I16, 1},
      {"emrald", I16, 1}, {"entrnc", I16, 1}, {"find", I16, 1},   {"fissur", I16, 1},
      {"foobar", I16, 1}, {"food", I16, 1},   {"gaveup", I16, 1}, {"grate", I16, 1},
  };

  static const std::vector<Field> record3{
      {"invent", I16, 1},  {"iwest", I16, 1},  {"keys", I16, 1},   {"knfloc", I16, 1},
      {"knife", I16, 1},   {"lamp", I16, 1},   {"lmwarn", I16, 1}, {"lock", I16, 1},
      {"look", I16, 1},    {"magzin", I16, 1}, {"maxdie", I16, 1}, {"maxtrs", I16, 1},
      {"messag", I16, 1},  {"mirror", I16, 1}, {"nugget", I16, 1}, {"null", I16, 1},
      {"numdie", I16, 1},  {"oil", I16, 1},    {"oyster", I16, 1}, {"panic", I16, 1},
      {"pearl", I16, 1},   {"pillow", I16, 1}, {"plant", I16, 1},  {"plant2", I16, 1},
      {"pyram", I16, 1},   {"rod", I16, 1},    {"rod2", I16, 1},   {"rug", I16, 1},
      {"saved", I16, 1},   {"say", I16, 1},    {"scorng", I16, 1}, {"snake", I16, 1},
      {"spices", I16, 1},  {"steps", I16, 1},  {"tablet", I16, 1}, {"tally", I16, 1},
      {"tally2", I16, 1},  {"throw", I16, 1},  {"tridnt", I16, 1}, {"troll", I16, 1},
      {"troll2", I16, 1},  {"turns", I16, 1},  {"vase", I16, 1},   {"vend", I16, 1},
      {"water", I16, 1},   {"tabsiz", I16, 1}, {"blklin", I16, 1}, {"oldloc", I16, 1},
      {"fixed", I16, 100},
  };

  static const std::vector<Field> record4{
      {"linuse", I32, 1},   {"trvs", I16, 1},
      {"tabndx", I16, 1},   {"obj", I16, 1},
      {"verb", I16, 1},     {"clsses", I16, 1},
      {"hntmax", I16, 1},   {"loc", I16, 1},
      {"newloc", I32, 1},   {"k", I16, 1},
      {"j", I16, 1},        {"stext", I16, 150},
      {"ltext", I16, 150},  {"ptext", I16, 100},
      {"rtext", I16, 205},  {"ctext", I16, 12},
      {"cval", I16, 12},    {"key", I16, 150},
      {"travel", I32, 745}, {"ktab", I16, 295},
      {"plac", I16, 100},   {"fixd", I16, 100},
      {"actspk", I16, 35},  {"cond", I16, 150},
      {"hints", I16, 80},   {"place", I16, 100},
      {"prop", I16, 100},   {"link", I16, 200},
      {"abb", I16, 150},    {"atloc", I16, 150},
      {"holdng", I16, 1},   {"hinted", I16, 20},
      {"hintlc", I16, 20},  {"kk", I32, 1},
      {"i", I16, 1},        {"itk", I32, 20},
      {"atab", Text4, 295}, {"lines", I16, storeWords},
  };
  switch (record) {
    case 2:
      return record2;
    case 3:
      return record3;
    case 4:
      return record4;
  }
  throw std::out_of_range("no such record");
}

void ConsoleBytes::record(const std::string& r) {
  const std::string rec = r.empty() ? " " : r;
  switch (rec[0]) {
    case '1':
      out_ += "\r\n\f\b \r";
      break;
    case '0':
      out_ += lineOpen_ ? "\r\n\r\n" : "\r\n";
      break;
    case '+':
      out_ += "\r";
      break;
    default:
      if (lineOpen_) out_ += "\r\n";
  }
  out_ += rec.substr(1);
  lineOpen_ = true;
}

std::string field(std::int64_t value, int w) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - digits.size(), ' ') + digits;
}

namespace {

// The names a label spells: the words between its commas, after its
// carriage-control character.
std::vector<std::string> namesIn(const std::string& label) {
  std::vector<std::string> names;
  std::string name;
  for (char ch : label.substr(1) + ",") {
    if (ch == ',') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else if (ch != ' ') {
      name += ch;
    }
  }
  return names;
}

std::vector<std::int32_t> valuesOf(const Values& db, const std::string& label) {
  std::vector<std::int32_t> all;
  for (const auto& name : namesIn(label)) {
    const auto v = db.ints(name);
    all.insert(all.end(), v.begin(), v.end());
  }
  return all;
}

// Lines of up to ten values of eight columns.
std::vector<std::string> valueLines(const std::vector<std::int32_t>& values) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % 10 == 0) lines.emplace_back();
    lines.back() += field(values[i], 8);
  }
  return lines;
}

// Ten `atab` entries to a line after one blank column, two blanks between
// entries and none after the last.
std::vector<std::string> atabLines(const std::vector<std::string>& atab) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < atab.size(); ++i) {
    if (i % 10 == 0) {
      lines.emplace_back(" ");
    } else {
      lines.back() += "  ";
    }
    lines.back() += (atab[i] + "    ").substr(0, 4);
  }
  return lines;
}

enum class Shape {
  Lines,   // the label, an empty line, the values
  Inline,  // the value on the label's line
  Atab,    // as Lines, the values as text
};

// A label of one or more lines (each ended by a line feed here) and how its
// values follow it.
struct Piece {
  std::string label;
  Shape shape = Shape::Lines;
};

// The label's lines.
std::vector<std::string> labelLines(const std::string& label) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : label + "\n") {
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += ch;
    }
  }
  return lines;
}

// One statement: each piece with its values and the empty lines after them,
// then the empty record that ends the statement. A table (a label of one
// name) ends each of its lines after its tenth value, so one whose last line
// is full is followed by one empty line more than the rest.
void statement(ConsoleBytes& c, const Values& db, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    const std::vector<std::string> labels = labelLines(p.label);
    std::size_t names = 0;
    std::size_t values = 0;
    if (p.shape == Shape::Inline) {
      c.record(p.label + field(valuesOf(db, p.label).at(0), 8));
      names = values = 1;
    } else {
      c.records(labels);
      c.record("");
      for (const std::string& l : labels) {
        names += namesIn(l).size();
        if (p.shape == Shape::Atab) {
          values += db.atab.size();
          c.records(atabLines(db.atab));
        } else {
          const std::vector<std::int32_t> v = valuesOf(db, l);
          values += v.size();
          c.records(valueLines(v));
        }
      }
    }
    const bool fullTable = names == 1 && values % 10 == 0;
    c.records(fullTable ? std::vector<std::string>{"", ""} : std::vector<std::string>{""});
  }
  c.record("");
}

}  // namespace

StoreRow plainRow(int rowend, const std::string& bytes) {
  StoreRow row;
  row.rowend = rowend;
  for (std::size_t k = 0; k < row.text.size(); ++k) {
    row.text[k] = (2 * k < bytes.size() ? bytes.substr(2 * k, 2) : std::string()) + " ";
  }
  row.value.fill("   ");
  return row;
}

void draw(StoreRow& row, int position, std::int16_t value) {
  const int cell = position % 25 == 0 ? 25 : position % 25;
  const auto c = static_cast<std::size_t>(cell - 1);
  if (value < 0) row.text[c] = "## ";
  if (value > 0) row.text[c] = "// ";
  const std::string six = field(value, 6);
  row.value[c] = six.substr(0, 3);
  row.value[c + 1] = six.substr(3);
}

void travelAndStore(ConsoleBytes& c, const std::vector<std::int32_t>& travel,
                    const std::vector<StoreRow>& rows) {
  c.records({"1travel", "", ""});
  for (std::size_t n = 1; 5 * n <= travel.size(); ++n) {
    std::string r;
    for (std::size_t e = 5 * n - 5; e < 5 * n; ++e) r += field(travel[e], 14);
    c.record(r + field(static_cast<std::int64_t>(5 * n), 6));
  }
  c.records({"1lines", "", ""});
  for (const StoreRow& row : rows) {
    std::string text = "   ";
    for (const auto& cell : row.text) text += cell;
    c.record(text + field(row.rowend, 6));
    std::string value = " ";
    for (const auto& cell : row.value) value += cell;
    c.record(value);
  }
}

void ownLabels(ConsoleBytes& c, const Values& v, const std::vector<std::string>& names) {
  std::vector<Piece> pieces;
  for (const std::string& name : names) {
    pieces.push_back({" " + name, name == "atab" ? Shape::Atab : Shape::Lines});
  }
  statement(c, v, pieces);
}

void variablesAndBanner(ConsoleBytes& c, const Values& db) {
  // The listing's labels, statement by statement; the values under each are
  // those of the variables it names.
  const std::vector<std::vector<Piece>> statements = {
      {
          {"1abbnum,axe,back,batter,bear,bird,bonus,bottle,cage,cave"},
          {" chain,chasm,chest,chloc,chloc2,clam,clock1,clock2,closed,closng"},
          {" coins,daltlc,detail,dflag,dkill"},
          {" dloc"},
          {" door,dprssn,dragon"},
          {" dseen"},
          {" dwarf,eggs,emrald,entrnc,find,fissur,foobar,food,gaveup,grate"},
      },
      {
          {" invent,iwest,keys,knfloc,knife,lamp,lmwarn,lock,look,magzin"},
          {" maxdie,maxtrs,messag,mirror,nugget,null,numdie,oil,oyster,panic"},
          {" pearl,pillow,plant,plant2,pyram,rod,rod2,rug,saved,say"},
          {" scorng,snake,spices,steps,tablet,tally,tally2,throw,tridnt,troll"},
          {" troll2,turns,vase,vend,water,tabsiz,blklin,oldloc,"},
          {" fixed"},
      },
      {
          // The eleven scalars of record 4: a label of two lines, each
          // line's values on a line of their own.
          {" linuse,trvs,tabndx,obj,verb,clsses,hntmax,loc,newloc,\n  k,j,"},
      },
      {
          {" stext"},
          {" ltext"},
          {" ptext"},
          {" rtext"},
          {" ctext"},
          {" cval"},
          {" key"},
          {" atab", Shape::Atab},
          {" ktab"},
          {" plac"},
          {" fixd"},
          {" actspk"},
          {" cond"},
          {" hints"},
      },
      {
          {" place"},
          {" prop"},
          {" link"},
          {" abb"},
          {" atloc"},
          {" holdng", Shape::Inline},
          {" hinted"},
          {" hintlc"},
          {" kk", Shape::Inline},
          {" i"},
          {" itk"},
      },
  };
  for (const auto& pieces : statements) statement(c, db, pieces);
  c.records({"1=================  END  ================", "", "", ""});
}

}  // namespace dbdump_oracle
