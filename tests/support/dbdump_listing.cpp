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
void statement(ConsoleBytes& c, const Variables& db, const std::vector<Piece>& pieces) {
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

void variablesAndBanner(ConsoleBytes& c, const Variables& db) {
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

}  // namespace dbdump_listing
