#pragma once
// Which pool a data object borrows its connections from: the pool of the
// nearest owner that names one (a page form names its program's pool).
#include "data/provider.h"

namespace mardelle {

class Component;

class ConnectionPoolOwner {
 public:
  // None: ask this object's own owner.
  virtual ConnectionPool* OwnedPool() const = 0;

 protected:
  ~ConnectionPoolOwner() = default;
};

// The pool of c's nearest owner (c itself first) that names one; for data
// objects that belong to no program's form, the pool of such objects.
ConnectionPool& PoolOf(const Component& c);

// The pool of data objects that belong to no program's form (the data
// layer's own tests and tools).
ConnectionPool& UnownedConnectionPool();

}  // namespace mardelle
