#pragma once
// The wrappers of the page's object classes, made by class name.
#include <memory>
#include <string>

#include "model/properties/inspector_host.h"
#include "model/properties/property_wrapper.h"

namespace mardelle {

// Each returns the wrapper of that exact class name, or none when the
// class is not one of its group.
std::unique_ptr<TPrp> MakePlainObjectPrp(const std::string& className, const PropertyContext& ctx);
std::unique_ptr<TPrp> MakeDataAwarePrp(const std::string& className, const PropertyContext& ctx);
std::unique_ptr<TPrp> MakeDatabasePrp(const std::string& className, const PropertyContext& ctx);

}  // namespace mardelle
