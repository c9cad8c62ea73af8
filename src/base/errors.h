#pragma once
// The kinds of error the tool tells apart. The start-up guard reacts to a missing
// file differently from every other failure, and the configuration loader reports a
// malformed line as a format error, so the kind has to survive up the call chain.
#include <stdexcept>
#include <string>

namespace tv {

// Something that should exist on disk does not (an asset, config.ini, ...).
class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text does not have the form it must have (a malformed config.ini line, ...).
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reading or writing a file failed for another reason than its absence.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that must be UTF-8 text is not.
class EncodingError : public ValueError {
 public:
  using ValueError::ValueError;
};

}  // namespace tv
