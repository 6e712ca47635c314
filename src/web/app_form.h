#pragma once
// The application form: one page, its header properties and its controls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/text_lines.h"
#include "web/color.h"
#include "web/file_reference.h"

namespace mardelle {

class SharedForm;
class TIWApplication;
class TIWControl;

// Browsers a page declares it supports (bit n for the n-th value).
enum : uint8_t { brUnknown = 1, brIE = 2, brNetscape6 = 4, brOpera = 8 };

class TIWAppForm : public Component {
 public:
  // session: the browser session that owns the form; none in the designer.
  explicit TIWAppForm(TIWApplication* session = nullptr);
  ~TIWAppForm() override;
  std::string ClassName() const override { return "TIWAppForm"; }

  TIWApplication* Session() const { return session_; }

  // The page's own properties.
  TIWFileReference Background;
  bool BackgroundFixed = false;
  int32_t BackgroundColor = clNone;
  int16_t Cursor = 0;
  TextLines ExtraHeader;  // raw lines placed in the HEAD
  std::string ActionURL;                 // the FORM's ACTION; empty: this session's own
  bool HandleTabs = false;
  int32_t Left = 0, Top = 0, Width = 640, Height = 480;
  TextLines HiddenFields;  // name=value lines, hidden INPUTs
  std::string Hint;
  bool ShowHint = false;
  TextLines JavaScript;  // raw script lines
  int32_t LinkColor = clNone, VLinkColor = clNone, TextColor = clNone;
  TIWFileReference StyleSheet;
  uint8_t SupportedBrowsers = brIE | brNetscape6;
  std::string Title;
  bool Visible = true;

  // Fired once when the framework has created the form for its session.
  std::function<void(TIWAppForm&)> OnCreate;
  // Asked first, instead: a form shared by sessions that can stand for this
  // one until the session may change it; none to go on with OnCreate.
  std::function<std::shared_ptr<const SharedForm>(TIWApplication&)> SharedStart;
  // The shared form this one was copied from, kept for the markup its controls point at.
  std::shared_ptr<const SharedForm> CopiedFrom;

  // The tab list: controls whose parent is this form, in tab order.
  const std::vector<TIWControl*>& TabList() const { return tabList_; }
  // The controls this form owns and shows, in component order: the page's
  // controls as it draws them before their z-indexes.
  std::vector<const TIWControl*> OwnControls() const;

  // Shows a message as an alert in this form's session (nothing without one).
  void ShowMessage(const std::string& text) const;

 private:
  friend class TIWControl;
  TIWApplication* session_;
  std::vector<TIWControl*> tabList_;
  std::vector<TIWControl*> areaTabList_;
  // Every control whose parent is this form, in the order they joined it.
  std::vector<TIWControl*> controls_;
};

}  // namespace mardelle
