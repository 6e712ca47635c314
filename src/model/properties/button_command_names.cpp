#include "model/properties/button_command_names.h"

namespace mardelle {

const std::vector<CommandRecord>& CommandTable() {
  static const std::vector<CommandRecord> table = {
      {ButtonCommand::cmdNone, "None"},
      {ButtonCommand::cmdExecSQL, "ExecSQL"},
      {ButtonCommand::cmdOpenDataSet, "OpenDataSet"},
      {ButtonCommand::cmdCloseDataSet, "CloseDataSet"},
      {ButtonCommand::cmdDataSetFirst, "DataSetFirst"},
      {ButtonCommand::cmdDataSetPrior, "DataSetPrior"},
      {ButtonCommand::cmdDataSetNext, "DataSetNext"},
      {ButtonCommand::cmdDataSetLast, "DataSetLast"},
      {ButtonCommand::cmdDataSetInsert, "DataSetInsert"},
      {ButtonCommand::cmdDataSetDelete, "DataSetDelete"},
      {ButtonCommand::cmdDataSetEdit, "DataSetEdit"},
      {ButtonCommand::cmdDataSetPost, "DataSetPost"},
      {ButtonCommand::cmdDataSetCancel, "DataSetCancel"},
      {ButtonCommand::cmdDataSetRefresh, "DataSetRefresh"},
      {ButtonCommand::cmdDBGridNextPage, "DBGridNextPage"},
      {ButtonCommand::cmdDBGridPriorPage, "DBGridPriorPage"},
      {ButtonCommand::cmdUploadFile, "Upload File"},
      {ButtonCommand::cmdLinkPage, "LinkPage"},
      {ButtonCommand::cmdLogin, "Login"},
  };
  return table;
}

ButtonCommand CommandByName(const std::string& name) {
  for (const CommandRecord& c : CommandTable())
    if (c.Name == name) return c.Code;
  return ButtonCommand::cmdExecSQL;
}

std::string CommandName(int32_t code) {
  for (const CommandRecord& c : CommandTable())
    if (static_cast<int32_t>(c.Code) == code) return c.Name;
  return {};
}

std::string CommandList() {
  std::string list;
  for (const CommandRecord& c : CommandTable()) list += c.Name + "\r\n";
  return list;
}

}  // namespace mardelle
