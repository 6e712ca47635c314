#pragma once
// The values of a page's entry controls, converted for query parameters,
// with the messages the session is shown when that fails.
#include <cstdint>
#include <string>

#include "data/variant.h"

namespace mardelle {

class Component;
class DataSet;
class TMainWebForm;

// The first component of owner whose name equals name in any letter case.
Component* FindComponentByName(const Component* owner, const std::string& name);

// The control's value text: a memo's lines each followed by CR LF, an edit's
// text, the selected item of a combo or list box (its value part when items
// have values), "True"/"False" for a check box. Other controls have none:
// the session is told and false returned.
bool GetControlValueText(TMainWebForm& form, Component& control, std::string& text);
bool GetControlString(TMainWebForm& form, Component& control, std::string& text);

// Typed requests: the value text converted; a text that does not convert is
// reported (ReportValueConvertError) and gives false.
bool GetControlInteger(TMainWebForm& form, Component& control, int32_t& value);
bool GetControlWord(TMainWebForm& form, Component& control, uint16_t& value);
bool GetControlSmallint(TMainWebForm& form, Component& control, int16_t& value);
bool GetControlBoolean(TMainWebForm& form, Component& control, bool& value);
bool GetControlFloat(TMainWebForm& form, Component& control, double& value);
// Currency in units of 1/10000, rounded half to even.
bool GetControlCurrency(TMainWebForm& form, Component& control, int64_t& value);
bool GetControlDate(TMainWebForm& form, Component& control, double& value);
bool GetControlTime(TMainWebForm& form, Component& control, double& value);
bool GetControlDateTime(TMainWebForm& form, Component& control, double& value);

// "<name>: Data Value Convert Error", or the control's own message when it
// has a friendly name and one; the control becomes the active control.
void ReportValueConvertError(TMainWebForm& form, Component& control);

// Fills every parameter of a query from the page control of the same name.
bool FillParamsFromControls(TMainWebForm& form, DataSet& dataSet);

}  // namespace mardelle
