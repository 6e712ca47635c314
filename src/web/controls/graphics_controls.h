#pragma once
// Rules, images, movies, rectangles, links, URLs, applets and timers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/text_lines.h"
#include "web/color.h"
#include "web/control.h"
#include "web/file_reference.h"

namespace mardelle {

// What a clicked or timed control calls back.
using TIWNotifyEvent = std::function<void(TIWControl& sender, const std::string& argument)>;

class TIWHRule : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWHRule"; }
  void Render(RenderContext& ctx) const override;
};

class TIWImageFile : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWImageFile"; }
  void Render(RenderContext& ctx) const override;
  std::string AltText;
  bool AutoSize = true;
  std::string Confirmation;  // asked before the click is posted
  bool DoSubmitValidation = true;
  TextLines ExtraTagParams;
  TIWFileReference ImageFile;
  bool UseBorder = false;
  bool UseSize = true;

  // Fired when the browser posts a click on the image.
  TIWNotifyEvent OnClick;
  bool HasEvent() const override { return static_cast<bool>(OnClick); }
  void FireEvent(const std::string& argument) override;
};

// The movie's own alignment, scaling and quality, as the player takes them.
enum class TFlashAlign : uint8_t { faNone, faLeft, faTop, faRight, faBottom };
enum class TFlashQuality : uint8_t { fqLow, fqAutoLow, fqAutoHigh, fqMedium, fqHigh, fqBest };
enum class TFlashSAlign : uint8_t {
  fsNone, fsLeft, fsTop, fsRight, fsBottom, fsTopLeft, fsTopRight, fsBottomLeft, fsBottomRight
};
enum class TFlashScale : uint8_t { fsDefault, fsShowAll, fsNoBorder, fsExactFit };

class TIWFlash : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWFlash"; }
  void Render(RenderContext& ctx) const override;
  // The player's alignment of the movie; the control's own Align is separate.
  TFlashAlign FlashAlign = TFlashAlign::faNone;
  bool AutoPlay = true;
  int32_t BGColor = clNone;
  bool EnableMenu = true;
  TIWFileReference FlashFile;
  bool Loop = true;
  TFlashQuality Quality = TFlashQuality::fqHigh;
  TFlashSAlign SAlign = TFlashSAlign::fsNone;
  TFlashScale Scale = TFlashScale::fsDefault;
  bool SWLiveConnect = false;
};

enum class TRectangleAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TRectangleVAlign : uint8_t { vaMiddle, vaTop, vaBottom, vaBaseline };

class TIWRectangle : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWRectangle"; }
  void Render(RenderContext& ctx) const override;
  TRectangleAlignment Alignment = TRectangleAlignment::taCenter;
  int32_t Color = clNone;
  std::string Text;
  TRectangleVAlign VAlign = TRectangleVAlign::vaMiddle;
};

class TIWLink : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWLink"; }
  void Render(RenderContext& ctx) const override;
  std::string Caption;
  int32_t Color = clNone;
  bool DoSubmitValidation = true;
  TextLines ExtraTagParams;

  // Fired when the browser posts a click on the link.
  TIWNotifyEvent OnClick;
  bool HasEvent() const override { return static_cast<bool>(OnClick); }
  void FireEvent(const std::string& argument) override;
};

// The window a URL opens in when UseTarget is set; -1 leaves a measure to the browser.
struct TIWURLTarget {
  int32_t Height = -1;
  int32_t Left = -1;
  bool Resizable = true;
  bool Scrollbars = true;
  bool Toolbar = false;
  int32_t Top = -1;
  int32_t Width = -1;
  std::string WindowName;
  bool operator==(const TIWURLTarget&) const = default;
};

class TIWURL : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWURL"; }
  void Render(RenderContext& ctx) const override;
  std::string Caption;
  int32_t Color = clNone;
  TextLines ExtraTagParams;
  TIWURLTarget TargetOptions;
  bool TerminateApp = false;  // ends the session when followed
  std::string URL;
  bool UseTarget = false;
};

enum class TAppletAlignment : uint8_t { aaTop, aaMiddle, aaBottom, aaLeft, aaRight };

class TIWApplet : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWApplet"; }
  void Render(RenderContext& ctx) const override;
  TAppletAlignment Alignment = TAppletAlignment::aaTop;
  std::string AltText;
  std::string AppletName;
  std::string Archive;
  std::string ClassFile;
  std::string CodeBase;
  int32_t HorizSpace = 0;
  TextLines Params;  // one name=value per line
  int32_t VertSpace = 0;
};

// Posts the page every Interval milliseconds while Enabled.
class TIWTimer : public TIWControl {
 public:
  using TIWControl::TIWControl;
  std::string ClassName() const override { return "TIWTimer"; }
  // A timer has no element: it only arms the page's client timer.
  void Render(RenderContext& ctx) const override;
  int32_t Interval = 1000;

  TIWNotifyEvent OnTimer;
  bool HasEvent() const override { return static_cast<bool>(OnTimer); }
  void FireEvent(const std::string& argument) override;
};

}  // namespace mardelle
