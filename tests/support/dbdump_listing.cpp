#include "tests/support/dbdump_listing.h"

namespace dbdump_listing {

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

std::vector<std::int32_t> valuesOf(const Variables& db, const std::string& label) {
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
  Lines,   // label, an empty line, the values, then the empty lines
  Inline,  // the value on the label's line, then the empty lines
  Atab,    // as Lines, the values as text
};

struct Piece {
  std::string label;
  int emptyAfter;  // two after a table whose last line is full, else one
  Shape shape = Shape::Lines;
};

// One statement: its pieces, then the empty record that ends it.
void statement(ConsoleBytes& c, const Variables& db, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    if (p.shape == Shape::Inline) {
      c.record(p.label + field(valuesOf(db, p.label).at(0), 8));
    } else {
      c.records({p.label, ""});
      c.records(p.shape == Shape::Atab ? atabLines(db.atab) : valueLines(valuesOf(db, p.label)));
    }
    for (int e = 0; e < p.emptyAfter; ++e) c.record("");
  }
  c.record("");
}

}  // namespace

void variablesAndBanner(ConsoleBytes& c, const Variables& db) {
  statement(c, db,
            {
                {"1abbnum,axe,back,batter,bear,bird,bonus,bottle,cage,cave", 1},
                {" chain,chasm,chest,chloc,chloc2,clam,clock1,clock2,closed,closng", 1},
                {" coins,daltlc,detail,dflag,dkill", 1},
                {" dloc", 1},
                {" door,dprssn,dragon", 1},
                {" dseen", 1},
                {" dwarf,eggs,emrald,entrnc,find,fissur,foobar,food,gaveup,grate", 1},
            });
  statement(c, db,
            {
                {" invent,iwest,keys,knfloc,knife,lamp,lmwarn,lock,look,magzin", 1},
                {" maxdie,maxtrs,messag,mirror,nugget,null,numdie,oil,oyster,panic", 1},
                {" pearl,pillow,plant,plant2,pyram,rod,rod2,rug,saved,say", 1},
                {" scorng,snake,spices,steps,tablet,tally,tally2,throw,tridnt,troll", 1},
                {" troll2,turns,vase,vend,water,tabsiz,blklin,oldloc,", 1},
                {" fixed", 2},
            });
  // The eleven scalars of record 4: a label of two lines, values on two.
  const std::string scalars1 = " linuse,trvs,tabndx,obj,verb,clsses,hntmax,loc,newloc,";
  const std::string scalars2 = "  k,j,";
  c.records({scalars1, scalars2, ""});
  c.records(valueLines(valuesOf(db, scalars1)));
  c.records(valueLines(valuesOf(db, scalars2)));
  c.records({"", ""});
  statement(c, db,
            {
                {" stext", 2},
                {" ltext", 2},
                {" ptext", 2},
                {" rtext", 1},
                {" ctext", 1},
                {" cval", 1},
                {" key", 2},
                {" atab", 1, Shape::Atab},
                {" ktab", 1},
                {" plac", 2},
                {" fixd", 2},
                {" actspk", 1},
                {" cond", 2},
                {" hints", 2},
            });
  statement(c, db,
            {
                {" place", 2},
                {" prop", 2},
                {" link", 2},
                {" abb", 2},
                {" atloc", 2},
                {" holdng", 1, Shape::Inline},
                {" hinted", 2},
                {" hintlc", 2},
                {" kk", 1, Shape::Inline},
                {" i", 1},
                {" itk", 2},
            });
  c.records({"1=================  END  ================", "", "", ""});
}

}  // namespace dbdump_listing
