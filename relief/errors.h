#pragma once
// The exceptions the core raises. Every message is meant to be shown to the
// user as it stands, so it names the file and says what went wrong.
#include <stdexcept>
#include <string>

namespace korvante {

class KorvanteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture that cannot be read: missing, damaged, not a picture, too large.
class ImageError : public KorvanteError {
public:
    using KorvanteError::KorvanteError;
};

// Creating, writing or replacing an output file failed.
class FileError : public KorvanteError {
public:
    using KorvanteError::KorvanteError;
};

// The model cannot be expressed in the chosen format (e.g. too many IGES lines).
class FormatLimitError : public KorvanteError {
public:
    using KorvanteError::KorvanteError;
};

}  // namespace korvante
