#pragma once
// Properties shared by the controls a browser user types into or picks from.
#include <string>
#include <vector>

#include "core/text_lines.h"

namespace mardelle {

struct TIWInputProps {
  bool DoSubmitValidation = true;
  bool Editable = true;
  bool ReadOnly = false;
  bool Required = false;
  TextLines ExtraTagParams;  // raw attributes the page author adds to the tag
};

}  // namespace mardelle
