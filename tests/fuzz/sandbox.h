// The folder in which a fuzz target runs each input as one whole run of the
// record I/O layer: the file system in memory (recio/memory_system.h), so no
// input touches the disk; the report is kept for the checks, and the folder
// is emptied before every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/program.h"
#include "recio/run.h"

namespace fuzz {

// Stops the fuzzer with the broken property, so that the input is kept.
[[noreturn]] void failCheck(const char* condition, std::string_view detail, const char* file,
                            int line);

// Keeps the comparisons of a target's own checks out of the fuzzer's
// tracing: their per-byte loops say nothing of the layer and would only
// cost time and fill the corpus with inputs that differ there.
#define FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))

#define FUZZ_CHECK(condition, detail)                                            \
  do {                                                                           \
    if (!(condition)) ::fuzz::failCheck(#condition, detail, __FILE__, __LINE__); \
  } while (0)

struct Outcome {
  int status = -1;
  std::string out;  // standard output, when the sandbox keeps it
  std::string err;  // everything the run wrote to standard error
};

// The parts of a run-time error report, the last thing on standard error.
struct Report {
  int number = 0;         // the failure number, such as 6501
  std::string statement;  // OPEN, READ, WRITE, REWIND or CLOSE
  std::string file;       // the name between the parentheses
};

// The report that ends the text, checking its frame byte for byte; nothing
// when the text holds no report.
std::optional<Report> lastReport(std::string_view err);

class Sandbox {
 public:
  // Standard output is kept for the checks when keepOut is set.
  explicit Sandbox(bool keepOut = false);

  // Removes every file of the folder.
  void clear() const;
  void put(const char* name, std::string_view bytes) const;
  // The file's bytes, or nothing when it does not exist.
  std::optional<std::string> get(const char* name) const;
  // Whether the plain file exists and holds exactly these bytes.
  bool holds(const char* name, std::string_view bytes) const;
  // How many entries the folder holds.
  std::size_t count() const;

  // Empties the folder, writes the input file and runs the body, as a run
  // without options or with the options given.
  template <class F>
  Outcome runOn(const char* input, std::string_view bytes, F&& body,
                const frame::Options& options = {}) {
    clear();
    put(input, bytes);
    return run(body, options);
  }

  template <class F>
  Outcome run(F&& body, const frame::Options& options = {}) {
    begin();
    Outcome o;
    o.status = frame::runWith(recio::RunSetup{}, options, body);
    end(o);
    return o;
  }

 private:
  void begin() const;
  void end(Outcome& o) const;

  bool keepOut_ = false;
};

// Empties the file system in memory when it goes out of scope. A target
// whose runs leave different numbers of files frees at the end of each input
// what the input made, so that libFuzzer never sees more allocations than
// frees in one input and runs it again to look for a leak.
struct EmptiedAtEnd {
  EmptiedAtEnd() = default;
  EmptiedAtEnd(const EmptiedAtEnd&) = delete;
  EmptiedAtEnd& operator=(const EmptiedAtEnd&) = delete;
  ~EmptiedAtEnd();
};

// An input that starts with the byte FF stands for a longer file: a prefix
// that ends k bytes before the first 64 KiB read block does (k being the
// input's second byte), then the rest of the input, so that the input's own
// records straddle the block's end. Other inputs are the file as they stand.
// Each prefix is made once and kept for the inputs after.
std::string withBlockPrefix(std::span<const std::uint8_t> input,
                            std::string (*prefix)(std::size_t length));

// Prefixes of a given length: blank lines; one header line; an unformatted
// header byte followed by records.
std::string blankLines(std::size_t length);
std::string headerLine(std::size_t length);
std::string unformattedRecords(std::size_t length);

// Checks what every whole run of a program must leave, whatever its input:
// status 0 with no report (notes of the program's own may come), or status 1
// with one report that ends standard error, or with a note of its own;
// the input file exactly as it was; and no files but the input and the
// extra names allowed.
void checkProgramRun(const Sandbox& box, const Outcome& o, const char* input,
                     std::string_view bytes, std::size_t extraFiles);

}  // namespace fuzz
