#include "model/properties/command_table.h"

#include "model/objects/text_input_objects.h"

namespace mardelle {

const std::vector<CommandRecord>& CommandTable() {
  static const std::vector<CommandRecord> table = {
      {cmdNone, "None"},
      {cmdExecSQL, "ExecSQL"},
      {cmdOpenDataSet, "OpenDataSet"},
      {cmdCloseDataSet, "CloseDataSet"},
      {cmdDataSetFirst, "DataSetFirst"},
      {cmdDataSetPrior, "DataSetPrior"},
      {cmdDataSetNext, "DataSetNext"},
      {cmdDataSetLast, "DataSetLast"},
      {cmdDataSetInsert, "DataSetInsert"},
      {cmdDataSetDelete, "DataSetDelete"},
      {cmdDataSetEdit, "DataSetEdit"},
      {cmdDataSetPost, "DataSetPost"},
      {cmdDataSetCancel, "DataSetCancel"},
      {cmdDataSetRefresh, "DataSetRefresh"},
      {cmdDBGridNextPage, "DBGridNextPage"},
      {cmdDBGridPriorPage, "DBGridPriorPage"},
      {cmdUploadFile, "Upload File"},
      {cmdLinkPage, "LinkPage"},
      {cmdLogin, "Login"},
  };
  return table;
}

uint8_t CommandByName(const std::string& name) {
  for (const CommandRecord& c : CommandTable())
    if (c.Name == name) return c.Code;
  return cmdExecSQL;
}

std::string CommandName(int32_t code) {
  for (const CommandRecord& c : CommandTable())
    if (c.Code == code) return c.Name;
  return {};
}

std::string CommandList() {
  std::string list;
  for (const CommandRecord& c : CommandTable()) list += c.Name + "\r\n";
  return list;
}

}  // namespace mardelle
