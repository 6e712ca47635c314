#include "runtime/control_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/component.h"
#include "core/convert.h"
#include "core/text_lines.h"
#include "data/field_types.h"
#include "data/query.h"
#include "model/main_web_form.h"
#include "model/objects/text_input_objects.h"
#include "web/application.h"

namespace mardelle {

namespace {

const char kDq = '"';


// The name the messages use, and the control's own conversion message.
void MessageNames(Component& control, std::string& name, std::string& customMessage) {
  name = control.Name();
  customMessage.clear();
  if (auto* e = dynamic_cast<WebEdit*>(&control); e && !e->FriendlyName().empty()) {
    name = e->FriendlyName();
    customMessage = e->ConvertErrorMsg;
  } else if (auto* m = dynamic_cast<WebMemo*>(&control); m && !m->FriendlyName().empty()) {
    name = m->FriendlyName();
    customMessage = m->ConvertErrorMsg;
  } else if (auto* c = dynamic_cast<WebComboBox*>(&control); c && !c->OwnFriendlyName.empty()) {
    name = c->OwnFriendlyName;
    customMessage = c->ConvertErrorMsg;
  } else if (auto* l = dynamic_cast<WebListBox*>(&control); l && !l->OwnFriendlyName.empty()) {
    name = l->OwnFriendlyName;
    customMessage = l->ConvertErrorMsg;
  }
}

// The selected item of a combo or list box; with nothing selected the user is
// told the control is required and the request stops.
template <class C>
bool SelectedItemText(TMainWebForm& form, C& box, std::string& text) {
  int32_t index = box.ItemIndex();
  if (index < 0 || index >= static_cast<int32_t>(box.Items().size())) {
    std::string name = box.OwnFriendlyName.empty() ? box.Name() : box.OwnFriendlyName;
    form.ShowMessage(name + " is a required field");
    return false;
  }
  const std::string& item = box.Items()[static_cast<size_t>(index)];
  size_t eq = item.find('=');
  text = box.ItemsHaveValues && eq != std::string::npos ? item.substr(eq + 1) : item;
  return true;
}

template <class T, class Convert>
bool Typed(TMainWebForm& form, Component& control, T& value, Convert convert) {
  std::string text;
  if (!GetControlValueText(form, control, text)) return false;
  if (!convert(text, value)) {
    ReportValueConvertError(form, control);
    return false;
  }
  return true;
}

bool ParseFloat(const std::string& text, double& out) {
  std::string t = TrimBlanks(text);
  if (t.empty()) return false;
  // Only plain decimal notation: no hexadecimal floats, infinities or NaN.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

Component* FindComponentByName(const Component* owner, const std::string& name) {
  if (!owner) return nullptr;
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (SameTextNoCase(owner->Components(i)->Name(), name)) return owner->Components(i);
  return nullptr;
}

bool GetControlValueText(TMainWebForm& form, Component& control, std::string& text) {
  if (auto* m = dynamic_cast<WebMemo*>(&control)) {
    text.clear();
    for (const auto& line : m->Lines) text += line + "\r\n";
    return true;
  }
  if (auto* e = dynamic_cast<WebEdit*>(&control)) {
    text = e->Text;
    return true;
  }
  if (auto* c = dynamic_cast<WebComboBox*>(&control)) return SelectedItemText(form, *c, text);
  if (auto* l = dynamic_cast<WebListBox*>(&control)) return SelectedItemText(form, *l, text);
  if (auto* k = dynamic_cast<WebCheckBox*>(&control)) {
    text = k->Checked ? "True" : "False";
    return true;
  }
  std::string cls = control.ClassName();
  form.ShowMessage(control.Name() + ": Can not Get Data Value From " + kDq + (cls.size() > 3 ? cls.substr(3) : cls) +
                   kDq);
  return false;
}

bool GetControlString(TMainWebForm& form, Component& control, std::string& text) {
  return GetControlValueText(form, control, text);
}

bool GetControlInteger(TMainWebForm& form, Component& control, int32_t& value) {
  return Typed(form, control, value, [](const std::string& t, int32_t& v) { return TryParseInt(t, v); });
}

// A value outside a 16-bit type's range does not convert (it is never cut to its low bits).
bool GetControlWord(TMainWebForm& form, Component& control, uint16_t& value) {
  return Typed(form, control, value, [](const std::string& t, uint16_t& v) {
    int32_t n;
    if (!TryParseInt(t, n) || n < 0 || n > 65535) return false;
    v = static_cast<uint16_t>(n);
    return true;
  });
}

bool GetControlSmallint(TMainWebForm& form, Component& control, int16_t& value) {
  return Typed(form, control, value, [](const std::string& t, int16_t& v) {
    int32_t n;
    if (!TryParseInt(t, n) || n < -32768 || n > 32767) return false;
    v = static_cast<int16_t>(n);
    return true;
  });
}

bool GetControlBoolean(TMainWebForm& form, Component& control, bool& value) {
  return Typed(form, control, value, [](const std::string& t, bool& v) {
    std::string s = TrimBlanks(t);
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (s == "TRUE") v = true;
    else if (s == "FALSE") v = false;
    else return false;
    return true;
  });
}

bool GetControlFloat(TMainWebForm& form, Component& control, double& value) {
  return Typed(form, control, value, ParseFloat);
}

bool GetControlCurrency(TMainWebForm& form, Component& control, int64_t& value) {
  return Typed(form, control, value, [](const std::string& t, int64_t& v) {
    double d;
    if (!ParseFloat(t, d)) return false;
    double scaled = d * 10000.0;
    if (std::fabs(scaled) > 9.2e18) return false;
    v = static_cast<int64_t>(std::nearbyint(scaled));  // the default rounding: halves to even
    return true;
  });
}

bool GetControlDate(TMainWebForm& form, Component& control, double& value) {
  return Typed(form, control, value, [](const std::string& t, double& v) { return TryParseDate(TrimBlanks(t), v); });
}

bool GetControlTime(TMainWebForm& form, Component& control, double& value) {
  return Typed(form, control, value, [](const std::string& t, double& v) { return TryParseTime(TrimBlanks(t), v); });
}

bool GetControlDateTime(TMainWebForm& form, Component& control, double& value) {
  return Typed(form, control, value, [](const std::string& t, double& v) { return TryParseDateTime(TrimBlanks(t), v); });
}

void ReportValueConvertError(TMainWebForm& form, Component& control) {
  std::string name, custom;
  MessageNames(control, name, custom);
  if (TIWApplication* session = form.Session()) session->ActiveControl = control.Name();
  form.ShowMessage(custom.empty() ? name + ": Data Value Convert Error" : custom);
}

bool FillParamsFromControls(TMainWebForm& form, DataSet& dataSet) {
  auto* query = dynamic_cast<DbQuery*>(&dataSet);
  if (!query) return true;
  Parameters& params = query->Parameters();
  for (int i = 0; i < params.Count(); ++i) {
    Parameter* p = params.Items(i);
    Component* control = FindComponentByName(&form, p->Name());
    if (!control) {
      form.ShowMessage(dataSet.Name() + ": Invalid Param Value " + kDq + p->Name() + kDq);
      return false;
    }
    switch (static_cast<FieldType>(p->DataType())) {
      case FieldType::String:
      case FieldType::Memo: {
        p->SetValue(Variant(std::string(" ")));
        std::string text;
        if (!GetControlString(form, *control, text)) return false;
        p->SetValue(Variant(text));
        break;
      }
      case FieldType::Integer: {
        int32_t v;
        if (!GetControlInteger(form, *control, v)) return false;
        p->SetValue(Variant(static_cast<int64_t>(v)));
        break;
      }
      case FieldType::Smallint: {
        int16_t v;
        if (!GetControlSmallint(form, *control, v)) return false;
        p->SetValue(Variant(static_cast<int64_t>(v)));
        break;
      }
      case FieldType::Word: {
        uint16_t v;
        if (!GetControlWord(form, *control, v)) return false;
        p->SetValue(Variant(static_cast<int64_t>(v)));
        break;
      }
      case FieldType::Boolean: {
        bool v;
        if (!GetControlBoolean(form, *control, v)) return false;
        p->SetValue(Variant(v));
        break;
      }
      case FieldType::Float: {
        double v;
        if (!GetControlFloat(form, *control, v)) return false;
        p->SetValue(Variant(v));
        break;
      }
      case FieldType::Currency: {
        int64_t units;
        if (!GetControlCurrency(form, *control, units)) return false;
        // Exact decimal text of the 1/10000 units.
        bool negative = units < 0;
        uint64_t a = negative ? static_cast<uint64_t>(-(units + 1)) + 1 : static_cast<uint64_t>(units);
        std::string frac = std::to_string(a % 10000);
        frac.insert(0, 4 - frac.size(), '0');
        p->SetValue(Variant::FromDecimal((negative ? "-" : "") + std::to_string(a / 10000) + "." + frac));
        break;
      }
      case FieldType::Date: {
        double v;
        if (!GetControlDate(form, *control, v)) return false;
        p->SetValue(Variant::FromDate(v));
        break;
      }
      case FieldType::Time: {
        double v;
        if (!GetControlTime(form, *control, v)) return false;
        p->SetValue(Variant::FromTime(v));
        break;
      }
      case FieldType::DateTime: {
        double v;
        if (!GetControlDateTime(form, *control, v)) return false;
        p->SetValue(Variant::FromDateTime(v));
        break;
      }
      default:
        break;  // other types keep their value; the control only has to exist
    }
  }
  return true;
}

}  // namespace mardelle
