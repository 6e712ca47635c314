#pragma once
// Which pool a data object borrows its connections from: the pool of the
// nearest owner that names one (a page form names its program's pool).
#include <memory>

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

// A data object's way to its pool. A data object that no owner gives a pool
// (one made on its own, as the data layer's tests and small tools make them)
// keeps one of its own: made at its first use and closed with the object, so
// no connection outlives it and no two programs share one.
class PoolLink {
 public:
  // The pool of self's nearest owner (self first) that names one, else this
  // link's own. Each lease must end before self does.
  ConnectionPool& Of(const Component& self);

 private:
  std::unique_ptr<ConnectionPool> own_;
};

}  // namespace mardelle
