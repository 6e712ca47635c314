#pragma once
// What a program is to its data objects, for tests without page forms: an
// owner that names the pool they borrow from.
#include "core/component.h"
#include "data/pool_owner.h"

namespace mardelle::test {

class PoolNamingOwner : public Component, public ConnectionPoolOwner {
 public:
  explicit PoolNamingOwner(ConnectionPool* pool, Component* owner = nullptr) : Component(owner), pool_(pool) {}
  ConnectionPool* OwnedPool() const override { return pool_; }

 private:
  ConnectionPool* pool_;
};

}  // namespace mardelle::test
