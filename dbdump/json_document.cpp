#include <cstdint>
#include <span>
#include <string_view>

#include "dbdump/dbdump.h"
#include "dbdump/link_chain.h"
#include "recio/json_writer.h"

namespace dbdump {
namespace {

using Layout = recio::JsonWriter::Layout;

// The name before the next comma of the list, which loses it.
std::string_view nextName(std::string_view& names) {
  const std::size_t comma = names.find(',');
  const std::string_view name = names.substr(0, comma);
  names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
  return name;
}

void value(recio::JsonWriter& doc, i32 v) {
  doc.number(v);
}

template <class T, std::size_t N>
void value(recio::JsonWriter& doc, const std::array<T, N>& values) {
  doc.numbers(std::span<const T>(values));
}

template <std::size_t N>
void value(recio::JsonWriter& doc, const std::array<recio::Text<4>, N>& texts) {
  doc.beginArray(Layout::Inline);
  for (const recio::Text<4>& t : texts) doc.text(t);
  doc.endArray();
}

// Members for the variables, one to a line, named by the comma-separated
// list in the order of the values.
template <class... V>
void variables(recio::JsonWriter& doc, std::string_view names, const V&... values) {
  ((doc.member(nextName(names)), value(doc, values)), ...);
}

// The store's rows: each one's end position, its 25 words as values and the
// same words as text, the first (low) byte of each word first.
void writeLines(recio::JsonWriter& doc, const CompiledDatabase& db) {
  doc.member("lines");
  doc.beginArray(Layout::Lines);
  for (i32 rowend = rowWords; rowend <= storeWords; rowend += rowWords) {
    const std::span<const i16, rowWords> words(
        &db.lines[static_cast<std::size_t>(rowend - rowWords)], rowWords);
    recio::Text<2 * rowWords> text;
    for (std::size_t k = 0; k < rowWords; ++k) {
      const auto bits = static_cast<std::uint16_t>(words[k]);
      text[2 * k] = static_cast<char>(bits & 0xFF);
      text[2 * k + 1] = static_cast<char>(bits >> 8);
    }
    doc.record<"rowend", "words", "text">(rowend, words, text);
  }
  doc.endArray();
}

// The chain's visits in order, each position with its link value, the same
// walk as the listing's; then how it ended.
void writeChain(recio::JsonWriter& doc, const CompiledDatabase& db) {
  doc.member("chain");
  doc.beginArray(Layout::Lines);
  LinkChain chain;
  while (chain.walking()) {
    const i16 value = chain.word(db);
    doc.record<"linkpos", "linkval">(chain.linkpos(), value);
    chain.follow(value);
  }
  doc.endArray();
  doc.member("chainEnd");
  switch (chain.end()) {
    case LinkChain::End::NoWord:
      doc.text("no word of the store", 20);
      break;
    case LinkChain::End::Visited:
      doc.text("already visited", 15);
      break;
    default:
      doc.text("end value", 9);
      break;
  }
}

}  // namespace

void writeDocument(const CompiledDatabase& db) {
  recio::JsonWriter doc("dbdump.schema.json", 1);
  doc.member("travel");
  doc.beginArray(Layout::Lines);
  const std::span<const i32> travel(db.travel);
  for (std::size_t first = 0; first < travel.size(); first += 5) {
    doc.numbers(travel.subspan(first, 5));
  }
  doc.endArray();
  writeLines(doc, db);
  writeChain(doc, db);

  doc.member("variables");
  doc.beginObject(Layout::Lines);
  variables(doc,
            "abbnum,axe,back,batter,bear,bird,bonus,bottle,cage,cave,chain,chasm,chest,chloc,"
            "chloc2,clam,clock1,clock2,closed,closng,coins,daltlc,detail,dflag,dkill,dloc,door,"
            "dprssn,dragon,dseen,dwarf,eggs,emrald,entrnc,find,fissur,foobar,food,gaveup,grate",
            db.abbnum, db.axe, db.back, db.batter, db.bear, db.bird, db.bonus, db.bottle, db.cage,
            db.cave, db.chain, db.chasm, db.chest, db.chloc, db.chloc2, db.clam, db.clock1,
            db.clock2, db.closed, db.closng, db.coins, db.daltlc, db.detail, db.dflag, db.dkill,
            db.dloc, db.door, db.dprssn, db.dragon, db.dseen, db.dwarf, db.eggs, db.emrald,
            db.entrnc, db.find, db.fissur, db.foobar, db.food, db.gaveup, db.grate);
  variables(doc,
            "invent,iwest,keys,knfloc,knife,lamp,lmwarn,lock,look,magzin,maxdie,maxtrs,messag,"
            "mirror,nugget,null,numdie,oil,oyster,panic,pearl,pillow,plant,plant2,pyram,rod,rod2,"
            "rug,saved,say,scorng,snake,spices,steps,tablet,tally,tally2,throw,tridnt,troll,"
            "troll2,turns,vase,vend,water,tabsiz,blklin,oldloc,fixed",
            db.invent, db.iwest, db.keys, db.knfloc, db.knife, db.lamp, db.lmwarn, db.lock, db.look,
            db.magzin, db.maxdie, db.maxtrs, db.messag, db.mirror, db.nugget, db.null, db.numdie,
            db.oil, db.oyster, db.panic, db.pearl, db.pillow, db.plant, db.plant2, db.pyram, db.rod,
            db.rod2, db.rug, db.saved, db.say, db.scorng, db.snake, db.spices, db.steps, db.tablet,
            db.tally, db.tally2, db.throw_, db.tridnt, db.troll, db.troll2, db.turns, db.vase,
            db.vend, db.water, db.tabsiz, db.blklin, db.oldloc, db.fixed);
  variables(doc,
            "linuse,trvs,tabndx,obj,verb,clsses,hntmax,loc,newloc,k,j,stext,ltext,ptext,rtext,"
            "ctext,cval,key,ktab,plac,fixd,actspk,cond,hints,place,prop,link,abb,atloc,holdng,"
            "hinted,hintlc,kk,i,itk,atab",
            db.linuse, db.trvs, db.tabndx, db.obj, db.verb, db.clsses, db.hntmax, db.loc, db.newloc,
            db.k, db.j, db.stext, db.ltext, db.ptext, db.rtext, db.ctext, db.cval, db.key, db.ktab,
            db.plac, db.fixd, db.actspk, db.cond, db.hints, db.place, db.prop, db.link, db.abb,
            db.atloc, db.holdng, db.hinted, db.hintlc, db.kk, db.i, db.itk, db.atab);
  doc.endObject();
  doc.end();
}

}  // namespace dbdump
