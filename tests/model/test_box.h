#pragma once
// A small page object class the tests register for a while.
#include <memory>
#include <string>

#include "core/component.h"
#include "model/access.h"
#include "model/main_web_form.h"
#include "model/naming.h"
#include "model/page_model_context.h"
#include "model/page_records.h"
#include "model/page_stream.h"
#include "web/application.h"
#include "web/control.h"

namespace mardelle::test {

class WebTestBox : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "WebTestBox"; }
  std::string Caption;
};

inline PageRecordClass TestBoxClass(int32_t code = 1) {
  PageRecordClass c;
  c.code = code;
  c.className = "WebTestBox";
  c.create = [](TMainWebForm& page) -> Component* {
    auto* box = new WebTestBox(&page);
    box->SetParent(&page);
    return box;
  };
  c.type = typeid(WebTestBox);
  c.write = [](PageWriter& w, const Component& x) {
    const auto& b = static_cast<const WebTestBox&>(x);
    w.WriteString(b.Name());
    w.WriteInt32(b.Left);
    w.WriteInt32(b.Top);
    w.WriteInt32(b.ComponentIndex());
    w.WriteString(b.Caption);
    w.WriteFont(b.Font);
    w.WriteBool(b.Visible);
    w.WriteInt32(b.Tag());
  };
  c.read = [](PageReader& r, Component& x) {
    auto& b = static_cast<WebTestBox&>(x);
    b.SetName(MakeUniqueComponentName(b.Owner(), "WebTestBox", r.ReadString()));
    b.Left = r.ReadInt32();
    b.Top = r.ReadInt32();
    b.ZIndex = r.ReadInt32();
    b.Caption = r.ReadString();
    r.ReadFont(b.Font);
    b.Visible = r.ReadBool();
    b.SetTag(r.ReadInt32());
  };
  return c;
}

// The page part of a server program's context: pages report to their sessions.
inline PageModelContext ServerPageContext() {
  PageModelContext c;
  c.RunningInServer = true;
  return c;
}

// The runtime's per-session data, reduced to its user level.
class FakeUserSession : public SessionData, public UserLevelSource {
 public:
  explicit FakeUserSession(int32_t level) : level_(level) {}
  int32_t UserLevelForAccess() const override { return level_; }

 private:
  int32_t level_;
};

}  // namespace mardelle::test
