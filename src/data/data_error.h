#pragma once
#include <stdexcept>

namespace mardelle {

// Every failure of the data access layer: a refused value, a database error,
// an operation that the data set's state does not allow.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bounded read stopped because its rows came to more bytes than allowed.
class ReadTooLarge : public DataError {
 public:
  using DataError::DataError;
};

}  // namespace mardelle
