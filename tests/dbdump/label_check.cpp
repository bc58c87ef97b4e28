// Compiled, not run, by the DbdumpLabels tests: statements whose labels
// spell variables of the table build; a label that spells a name no variable
// has (MISSPELT), a variable under two labels (TWICE), a label that names a
// variable with a section of its own (SHOWN_APART) or a label in a group
// that repeats (REPEATED) stops the build.
#include "dbdump/labels.h"

namespace {

#if defined(MISSPELT)
constexpr recio::FormatText first{R"(("1abbnum,axee", /, /, 2I8))"};
#elif defined(SHOWN_APART)
constexpr recio::FormatText first{R"(("1abbnum,travel", /, /, 2I8))"};
#elif defined(REPEATED)
constexpr recio::FormatText first{R"(("1abbnum", /, 2(" axe", /, I8)))"};
#else
constexpr recio::FormatText first{R"(("1abbnum,axe", /, /, 2I8))"};
#endif

#if defined(TWICE)
constexpr recio::FormatText second{R"((" back,axe", /, /, 2I8))"};
#else
constexpr recio::FormatText second{R"((" back,bear", /, /, 2I8))"};
#endif

static_assert(dbdump::labels::Unlabelled<first, second>::count + 4 + 2 == dbdump::variables.size());

}  // namespace

void listBoth(const dbdump::CompiledDatabase& db) {
  dbdump::labels::listUnderLabels<first>(db);
  dbdump::labels::listUnderLabels<second>(db);
}
