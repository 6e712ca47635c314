#pragma once
// The button commands by code and name, as the inspector lists them.
#include <cstdint>
#include <string>
#include <vector>

#include "model/objects/text_input_objects.h"

namespace mardelle {

struct CommandRecord {
  ButtonCommand Code;
  std::string Name;
};

// The 19 commands in code order.
const std::vector<CommandRecord>& CommandTable();
// The code of the first command of exactly that name; cmdExecSQL when none has it.
ButtonCommand CommandByName(const std::string& name);
// The name of a stored code; empty for a code no command has.
std::string CommandName(int32_t code);
// Every name in code order, CR LF after each.
std::string CommandList();

}  // namespace mardelle
