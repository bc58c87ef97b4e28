// The listings that the programs' JSON documents stand for, rebuilt from the
// documents' values alone (parsed with nlohmann/json), so that a test or a
// fuzz target can compare them with the listing that the program printed:
// where a listing's columns show a value, the document must hold it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace document_listings {

// A value right-aligned in w columns, or w asterisks when it needs more.
std::string field(std::int64_t value, std::size_t w);

// A text of a document back as the bytes it stands for (each character one
// byte, read as Latin-1).
std::string bytesOf(const nlohmann::json& text);

// savedump's whole listing.
std::string savedumpListing(const nlohmann::json& doc);

// maplist's whole listing, the STOP line included.
std::string maplistListing(const nlohmann::json& doc);

// dbdump's whole listing: the travel table, the rows of the text store up
// to the one that holds the chain's end value (all of them after a break)
// with the chain drawn over them, every other variable and the banner.
std::string dbdumpListing(const nlohmann::json& doc);

}  // namespace document_listings
