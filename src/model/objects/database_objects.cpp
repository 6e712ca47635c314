#include "model/objects/database_objects.h"

#include "data/data_error.h"
#include "data/field_types.h"

namespace mardelle {

template <class Base>
Field* WebDataSetBase<Base>::AddField(uint8_t type, const std::string& name) {
  if (!FieldTypeHasClass(type)) {
    std::string typeName = FieldTypeName(type);
    throw DataError("A field of type \"" + (typeName.empty() ? std::to_string(type) : typeName) +
                    "\" cannot be added.");
  }
  if (this->Active()) this->Close();
  Field* field = CreateFieldOfType(this, type);
  field->SetFieldName(name);
  field->SetDataSet(this);
  return field;
}

template class WebDataSetBase<DbTable>;
template class WebDataSetBase<DbQuery>;

}  // namespace mardelle
