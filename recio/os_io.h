// Thin wrappers over the POSIX calls that move bytes: interrupted calls are
// retried, short writes continued, and the error number is handed back.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace recio::os {

// Writes all n bytes; returns 0 or the error number.
int writeAll(int fd, const char* p, std::size_t n);

// Writes all n bytes at the offset; returns 0 or the error number, and how
// many bytes were written.
int writeAllAt(int fd, const char* p, std::size_t n, std::int64_t offset, std::size_t& written);

// Reads up to n bytes; returns the count (0 at the end of the file) or -errno.
long readSome(int fd, char* p, std::size_t n);

}  // namespace recio::os
