#include "data/pool_owner.h"

#include "core/component.h"

namespace mardelle {

ConnectionPool& PoolLink::Of(const Component& self) {
  for (const Component* at = &self; at; at = at->Owner())
    if (const auto* owner = dynamic_cast<const ConnectionPoolOwner*>(at))
      if (ConnectionPool* pool = owner->OwnedPool()) return *pool;
  if (!own_) own_ = std::make_unique<ConnectionPool>();
  return *own_;
}

}  // namespace mardelle
