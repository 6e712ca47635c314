#pragma once
// Properties shared by the controls a browser user types into or picks from.
#include <string>
#include <vector>

namespace mardelle {

struct TIWInputProps {
  bool DoSubmitValidation = true;
  bool Editable = true;
  bool ReadOnly = false;
  bool Required = false;
  std::vector<std::string> ExtraTagParams;  // raw attributes the page author adds to the tag
};

}  // namespace mardelle
