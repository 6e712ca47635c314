#include "data/pool_owner.h"

#include "core/component.h"

namespace mardelle {

ConnectionPool& PoolOf(const Component& c) {
  for (const Component* at = &c; at; at = at->Owner())
    if (const auto* owner = dynamic_cast<const ConnectionPoolOwner*>(at))
      if (ConnectionPool* pool = owner->OwnedPool()) return *pool;
  return UnownedConnectionPool();
}

ConnectionPool& UnownedConnectionPool() {
  static ConnectionPool* pool = new ConnectionPool();  // outlives every static user
  return *pool;
}

}  // namespace mardelle
