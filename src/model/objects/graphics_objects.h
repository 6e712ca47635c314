#pragma once
// The page's rules, images, movies, rectangles, links, URLs, applets and
// timers: framework controls with a few fields of their own.
#include <string>

#include "web/controls/graphics_controls.h"

namespace mardelle {

class WebHRule : public TIWHRule {
 public:
  using TIWHRule::TIWHRule;
  std::string ClassName() const override { return "WebHRule"; }
  std::string ReservedString;
};

class WebImageFile : public TIWImageFile {
 public:
  using TIWImageFile::TIWImageFile;
  std::string ClassName() const override { return "WebImageFile"; }
  std::string LinkPage;  // the page a click loads; empty: the image is not a link
  std::string ReservedString1, ReservedString2;
};

class WebFlash : public TIWFlash {
 public:
  using TIWFlash::TIWFlash;
  std::string ClassName() const override { return "WebFlash"; }
  std::string ReservedString;
};

class WebRectangle : public TIWRectangle {
 public:
  using TIWRectangle::TIWRectangle;
  std::string ClassName() const override { return "WebRectangle"; }
  std::string ReservedString;
};

class WebLink : public TIWLink {
 public:
  using TIWLink::TIWLink;
  std::string ClassName() const override { return "WebLink"; }
  std::string LinkPage;
  std::string ReservedString;
};

class WebURL : public TIWURL {
 public:
  using TIWURL::TIWURL;
  std::string ClassName() const override { return "WebURL"; }
  std::string ReservedString;
};

class WebApplet : public TIWApplet {
 public:
  using TIWApplet::TIWApplet;
  std::string ClassName() const override { return "WebApplet"; }
  std::string ReservedString;
};

class WebTimer : public TIWTimer {
 public:
  using TIWTimer::TIWTimer;
  std::string ClassName() const override { return "WebTimer"; }
  std::string LinkComponent;  // the table or query each tick refreshes, found by name then
  std::string ReservedString;
};

}  // namespace mardelle
