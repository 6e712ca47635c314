#pragma once
// The page's own rows, shown when no single object is selected.
#include <memory>

#include "model/properties/inspector_host.h"
#include "model/properties/property_wrapper.h"

namespace mardelle {

// Works on the context's page whatever object it is given; it serves no
// class, so no class lookup finds it.
std::unique_ptr<TPrp> MakeWebPagePrp(const PropertyContext& ctx);

// The open-file filter of image rows.
inline const char* const kImageFileFilter =
    "Image Files(*.gif;*.jpg;*.jpeg;*.bmp)|*.gif;*.jpg;*.jpeg;*.bmp|All Files(*.*)|*.*";

}  // namespace mardelle
