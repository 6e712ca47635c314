#pragma once
// Labels, texts, memos, edits, file inputs, check boxes and buttons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/text_lines.h"
#include "web/color.h"
#include "web/control.h"
#include "web/controls/input_props.h"

namespace mardelle {

class TIWLabel : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWLabel"; }
  bool AutoSize = true;
  std::string Caption;
  bool RawText = false;  // the caption is the author's own markup
  void Render(RenderContext& ctx) const override;
  Likeness RendersLike(const TIWControl& other) const override;
};

class TIWText : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWText"; }
  TextLines Lines;
  bool RawText = false;
  bool UseFrame = true;
  bool WantReturns = true;
  void Render(RenderContext& ctx) const override;
};

class TIWMemo : public TIWControl, public TIWInputProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWMemo"; }
  TextLines Lines;
  bool RawText = false;
  bool WantReturns = true;
  void Render(RenderContext& ctx) const override;
  bool InTabList() const override { return true; }
  bool IsEditable() const override { return Editable && !ReadOnly; }
  void ApplyPostedValues(const FormValues& values) override { ApplyPostedChange(values); }
  // Posted: the text as sent.
  PostChange PostedChange(const std::string_view* posted, std::string& text) const override;
  void TakePosted(std::string text) override;
  bool WritePosted(RenderContext& ctx, std::string_view text) const override;
  bool CanWritePosted() const override { return true; }

 private:
  void RenderLines(RenderContext& ctx, const TextLines& lines) const;
};

class TIWEdit : public TIWControl, public TIWInputProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWEdit"; }
  int32_t BGColor = clNone;
  int32_t MaxLength = 0;
  bool PasswordPrompt = false;
  std::string Text;
  void Render(RenderContext& ctx) const override;
  bool InTabList() const override { return true; }
  bool IsEditable() const override { return Editable && !ReadOnly; }
  void ApplyPostedValues(const FormValues& values) override { ApplyPostedChange(values); }
  PostChange PostedChange(const std::string_view* posted, std::string& text) const override;
  bool PostedTextRule(TextRule& rule) const override;
  void TakePosted(std::string text) override { Text = std::move(text); }
  bool WritePosted(RenderContext& ctx, std::string_view text) const override { return WriteKeptMarkup(ctx, text); }
  bool CanWritePosted() const override { return KeepsValueText(); }
  Likeness RendersLike(const TIWControl& other) const override;
  const std::string& ValueText() const override { return Text; }

 private:
  TextRule Rule() const;
};

class TIWFile : public TIWControl, public TIWInputProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWFile"; }
  int32_t BGColor = clNone;
  int32_t MaxLength = 0;
  void Render(RenderContext& ctx) const override;
  bool InTabList() const override { return true; }
  bool IsEditable() const override { return Editable && !ReadOnly; }
  // The file of the last post, as the browser named it; none when no file was chosen.
  void ApplyUploadedFiles(const std::vector<UploadedFile>& files) override;
  // Posted values leave it as it is: only the files of a post reach it.
  PostChange PostedChange(const std::string_view*, std::string&) const override { return PostChange::kNone; }
  bool HasUpload() const { return hasUpload_; }
  const std::string& UploadedFileName() const { return upload_.fileName; }
  const std::string& UploadedContent() const { return upload_.bytes; }

 private:
  UploadedFile upload_;
  bool hasUpload_ = false;
};

enum class TCheckBoxStyle : uint8_t { stNormal, stCool };

class TIWCheckBox : public TIWControl, public TIWInputProps {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWCheckBox"; }
  std::string Caption;
  bool Checked = false;
  TCheckBoxStyle Style = TCheckBoxStyle::stNormal;
  void Render(RenderContext& ctx) const override;
  bool InTabList() const override { return true; }
  bool IsEditable() const override { return Editable && !ReadOnly; }
  // A box that posts nothing was unchecked.
  void ApplyPostedValues(const FormValues& values) override { ApplyPostedChange(values); }
  // Posted: "on" checked, "" unchecked.
  PostChange PostedChange(const std::string_view* posted, std::string& text) const override;
  void TakePosted(std::string text) override { Checked = !text.empty(); }
  bool WritePosted(RenderContext& ctx, std::string_view text) const override;
  bool CanWritePosted() const override { return true; }
  Likeness RendersLike(const TIWControl& other) const override;
  // Its kept markup is written checked or not by the one attribute that
  // tells: " checked" when checked, else nothing.
  const std::string& ValueText() const override;
  std::pair<size_t, size_t> ValueSpan(std::string_view markup) const override;

 private:
  void RenderChecked(RenderContext& ctx, bool checked) const;
};

enum class TButtonType : uint8_t { btSubmit, btButton, btReset };

class TIWButton : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWButton"; }
  TButtonType ButtonType = TButtonType::btSubmit;
  std::string Caption;
  int32_t Color = clNone;
  std::string Confirmation;  // asked before the click is posted
  bool DoSubmitValidation = true;
  TextLines ExtraTagParams;
  std::string HotKey;
  void Render(RenderContext& ctx) const override;
  bool InTabList() const override { return true; }
  Likeness RendersLike(const TIWControl& other) const override;

  // Fired when the browser posts a click of this button.
  std::function<void(TIWControl& sender, const std::string& argument)> OnClick;
  bool HasEvent() const override { return static_cast<bool>(OnClick); }
  void FireEvent(const std::string& argument) override {
    if (OnClick) OnClick(*this, argument);
  }
};

}  // namespace mardelle
