#include "web/page_renderer.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string_view>
#include <vector>

#include "web/app_form.h"
#include "web/application.h"
#include "web/color.h"
#include "web/control.h"
#include "web/cursor.h"
#include "web/html.h"
#include "web/render_context.h"
#include "web/shared_form.h"

namespace mardelle {

namespace {

void HiddenInput(HtmlWriter& out, std::string_view name, std::string_view value) {
  out.Raw("<input type=\"hidden\" name=\"");
  out.Text(name);
  out.Raw("\" value=\"");
  out.Text(value);
  out.Raw("\">");
}

std::string JsArray(const std::vector<std::string>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += ',';
    s += JsString(items[i]);
  }
  return s + "]";
}

void BodyStyle(HtmlWriter& out, const TIWAppForm& form, const std::string& prefix) {
  std::string style = "margin:0;";
  std::string bg = ColorToCss(form.BackgroundColor);
  if (!bg.empty()) style += "background-color:" + bg + ";";
  std::string fg = ColorToCss(form.TextColor);
  if (!fg.empty()) style += "color:" + fg + ";";
  std::string image = form.Background.Location(prefix);
  if (!image.empty()) {
    // The address goes in a CSS string: quotes and backslashes are escaped, line ends dropped.
    std::string quoted;
    for (char c : image) {
      if (c == '"' || c == '\\') quoted += '\\';
      if (c != '\n' && c != '\r') quoted += c;
    }
    style += "background-image:url(\"" + quoted + "\");";
    if (form.BackgroundFixed) style += "background-attachment:fixed;";
  }
  std::string cursor = CursorToCss(form.Cursor);
  if (!cursor.empty()) style += "cursor:" + cursor + ";";
  out.Attr("style", style);
  if (form.ShowHint && !form.Hint.empty()) out.Attr("title", form.Hint);
}

void LinkColors(HtmlWriter& out, const TIWAppForm& form) {
  std::string link = ColorToCss(form.LinkColor), vlink = ColorToCss(form.VLinkColor);
  if (link.empty() && vlink.empty()) return;
  out.Raw("<style>");
  if (!link.empty()) out.Raw("a:link{color:" + link + "}");
  if (!vlink.empty()) out.Raw("a:visited{color:" + vlink + "}");
  out.Raw("</style>\n");
}

constexpr std::string_view kUrlEncoded = "application/x-www-form-urlencoded";

// The place of name in sorted names, or npos.
size_t SortedPlace(const std::vector<std::string>& names, std::string_view name) {
  auto it = std::lower_bound(names.begin(), names.end(), name);
  return it != names.end() && *it == name ? static_cast<size_t>(it - names.begin()) : std::string::npos;
}

}  // namespace

bool RenderedControls::HasInput(std::string_view name) const { return InputPlace(name) != std::string::npos; }
size_t RenderedControls::InputPlace(std::string_view name) const { return SortedPlace(inputs, name); }
bool RenderedControls::HasEvent(std::string_view name) const { return SortedPlace(events, name) != std::string::npos; }

TIWControl* RenderedControls::Input(TIWAppForm& current, size_t i) const {
  // The form this was drawn from, holding the same components: the kept
  // pointer is still its control (and the form is the caller's to change).
  if (&current == form && current.ComponentsVersion() == version) return const_cast<TIWControl*>(inputControls[i]);
  return dynamic_cast<TIWControl*>(current.FindComponentExact(inputs[i]));
}

std::shared_ptr<const RenderedControls> RenderedControlsOf(const TIWAppForm& form,
                                                           const std::vector<const TIWControl*>& controls,
                                                           const std::shared_ptr<const RenderedControls>& previous) {
  // Kept per thread: most pages draw the same controls again and need no more.
  thread_local std::vector<const TIWControl*> drawn, events;
  drawn.clear();
  events.clear();
  for (const TIWControl* c : controls) {
    if (!c->Visible || !c->Enabled || c->Name().empty()) continue;
    if (c->IsEditable()) drawn.push_back(c);
    if (c->HasEvent()) events.push_back(c);
  }
  drawn.push_back(nullptr);
  drawn.insert(drawn.end(), events.begin(), events.end());
  if (previous && previous->form == &form && previous->version == form.ComponentsVersion() && previous->drawn == drawn)
    return previous;

  auto rendered = std::make_shared<RenderedControls>();
  rendered->form = &form;
  rendered->version = form.ComponentsVersion();
  rendered->drawn = drawn;
  auto byName = [](const TIWControl* a, const TIWControl* b) { return a->Name() < b->Name(); };
  // Names are unique on a form, so each is listed once.
  auto split = std::find(drawn.begin(), drawn.end(), nullptr);
  rendered->inputControls.assign(drawn.begin(), split);
  std::sort(rendered->inputControls.begin(), rendered->inputControls.end(), byName);
  std::sort(events.begin(), events.end(), byName);
  for (const TIWControl* c : rendered->inputControls) rendered->inputs.push_back(c->Name());
  for (const TIWControl* c : events) rendered->events.push_back(c->Name());
  return rendered;
}

DrawingOrder::DrawingOrder(const TIWAppForm& form) : controls(form.OwnControls()), tabOrder(form.TabList()) {
  std::stable_sort(controls.begin(), controls.end(),
                   [](const TIWControl* a, const TIWControl* b) { return a->ZIndex < b->ZIndex; });
  tabs.reserve(controls.size());
  for (const TIWControl* c : controls) tabs.push_back(tabOrder.Of(*c));
}

void DrawingOrder::PlaceInputs(const RenderedControls& rendered) {
  inputs.assign(controls.size(), -1);
  for (size_t i = 0; i < controls.size(); ++i) {
    const size_t at = rendered.InputPlace(controls[i]->Name());
    if (at != std::string::npos && rendered.inputControls[at] == controls[i]) inputs[i] = static_cast<int32_t>(at);
  }
  inputsDrawn.clear();
  drawnAt.assign(rendered.inputs.size(), -1);
  for (int32_t at : inputs)
    if (at >= 0) {
      drawnAt[at] = static_cast<int32_t>(inputsDrawn.size());
      inputsDrawn.push_back(static_cast<uint32_t>(at));
    }
  inputRules.assign(rendered.inputs.size(), InputRule());
  ruleTexts_.clear();
  for (size_t i = 0; i < inputRules.size(); ++i) {
    InputRule& r = inputRules[i];
    r.has = rendered.inputControls[i]->PostedTextRule(r.rule);
    if (r.has) ruleTexts_ += r.rule.text;
  }
  // Views into the copy only once it has stopped growing.
  size_t at = 0;
  for (InputRule& r : inputRules)
    if (r.has) {
      r.rule.text = std::string_view(ruleTexts_).substr(at, r.rule.text.size());
      at += r.rule.text.size();
    }
}

std::string RenderPage(const TIWAppForm& form, TIWApplication& session, const RenderOptions& options) {
  // One string takes the whole page, with room for as much as the last one.
  RenderContext ctx;
  HtmlWriter& out = ctx.out;
  out.Str().reserve(std::max<size_t>(16 * 1024, session.PageSizeHint + 1024));
  out.Raw("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>");
  out.Text(form.Title);
  out.Raw("</title>\n");
  std::string sheet = form.StyleSheet.Location(options.prefix);
  if (!sheet.empty()) {
    out.Raw("<link rel=\"stylesheet\"");
    out.Attr("href", sheet);
    out.Raw(">\n");
  }
  LinkColors(out, form);
  // The page author's own header lines and script go out as designed.
  for (const auto& line : form.ExtraHeader) {
    out.Raw(line);
    out.Raw("\n");
  }
  out.Raw("<script src=\"");
  out.Raw(HtmlAttr(options.prefix));
  out.Raw("/mardelle.js\"></script>\n");
  if (!form.JavaScript.empty()) {
    out.Raw("<script>\n");
    for (const auto& line : form.JavaScript) {
      out.Raw(line);
      out.Raw("\n");
    }
    out.Raw("</script>\n");
  }
  out.Raw("</head>\n<body");
  BodyStyle(out, form, options.prefix);
  out.Raw(">\n");
  if (!options.errorBannerText.empty()) {
    out.Raw("<div id=\"MardError\" class=\"mard-error\" style=\"position:relative;z-index:2147483647;"
            "background:#fff0f0;color:#900;border:1px solid #c00;padding:8px;font-family:sans-serif\">");
    out.Text(options.errorBannerText);
    out.Raw("</div>\n");
  }
  out.Raw("<form id=\"MardForm\" method=\"post\"");
  out.EscapedAttr("enctype", kUrlEncoded);
  const size_t enctypeEnd = out.Str().size() - 1;
  if (form.ActionURL.empty()) {
    out.Attr("action", options.postUrl);
    // The client script posts it in place (see ClientScript).
    out.Raw(" data-inplace");
  } else {
    out.Attr("action", form.ActionURL);
  }
  ShortText<128> style;  // numbers and fixed words: nothing to escape
  style.Put("position:relative;margin:0;left:");
  style.Number(form.Left);
  style.Put("px;top:");
  style.Number(form.Top);
  style.Put("px;width:");
  style.Number(form.Width);
  style.Put("px;height:");
  style.Number(form.Height);
  style.Put("px;");
  if (!form.Visible) style.Put("visibility:hidden;");
  out.EscapedAttr("style", style.View());
  out.Raw(">\n");
  HiddenInput(out, "__token", session.Token);
  HiddenInput(out, "__seq", std::to_string(session.RenderSeq));
  HiddenInput(out, "__event", "");
  HiddenInput(out, "__eventarg", "");
  HiddenInput(out, "__focus", session.ActiveControl);
  out.Raw("\n");
  for (const auto& line : form.HiddenFields) {
    size_t eq = line.find('=');
    HiddenInput(out, line.substr(0, eq), eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1));
  }

  ctx.sessionUrl = options.postUrl;
  ctx.prefix = options.prefix;
  std::optional<DrawingOrder> drawnNow;
  const DrawingOrder& order = options.order ? *options.order : drawnNow.emplace(form);
  ctx.tabOrder = &order.tabOrder;
  const std::vector<const TIWControl*>& controls = order.controls;
  session.Rendered = options.rendered ? options.rendered : RenderedControlsOf(form, controls, session.Rendered);
  ctx.pageControls = &controls;
  // What the session posted to a shared form, by the place of each input.
  thread_local std::vector<const std::string*> postedTo;
  const bool posted = options.sharedValues && !options.sharedValues->Empty();
  assert(!posted || order.inputs.size() == controls.size());
  if (posted) {
    postedTo.assign(session.Rendered->inputs.size(), nullptr);
    for (const auto& [input, text] : options.sharedValues->Items()) postedTo.at(input) = &text;
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    const TIWControl* c = controls[i];
    if (!c->Visible) continue;
    ctx.drawnTab = order.tabs[i];
    [[maybe_unused]] const size_t from = ctx.out.Str().size();
    const int32_t input = posted ? order.inputs[i] : -1;
    if (const std::string* typed = input >= 0 ? postedTo[static_cast<size_t>(input)] : nullptr) {
      // Held only for a control that can write it.
      [[maybe_unused]] const bool written = c->WritePosted(ctx, *typed);
      assert(written);
    } else if (c->WriteKeptMarkup(ctx)) {
#ifndef NDEBUG
      RenderContext check;
      check.sessionUrl = ctx.sessionUrl;
      check.prefix = ctx.prefix;
      check.tabOrder = ctx.tabOrder;
      check.pageControls = ctx.pageControls;
      c->Render(check);
      assert(ctx.out.Str().compare(from, std::string::npos, check.out.Str()) == 0 && check.timers.empty() &&
             !check.multipart);
#endif
    } else {
      ctx.drawnTab = RenderContext::kTabUnknown;
      c->Render(ctx);
    }
    ctx.out.Raw("\n");
  }
  ctx.drawnTab = RenderContext::kTabUnknown;

  // A file input drawn makes the form post its parts.
  if (ctx.multipart) out.Str().replace(enctypeEnd - kUrlEncoded.size(), kUrlEncoded.size(), "multipart/form-data");
  out.Raw("</form>\n");

  // Alerts travel as data, never as markup or code.
  out.Raw("<script type=\"application/json\" id=\"MardData\">{\"alerts\":");
  out.Raw(JsArray(options.alerts));
  if (!options.errorWindowText.empty()) {
    out.Raw(",\"errorWindow\":");
    out.Raw(JsString(options.errorWindowText));
  }
  if (!session.ActiveControl.empty() && session.Rendered->HasInput(session.ActiveControl)) {
    out.Raw(",\"focus\":");
    out.Raw(JsString(session.ActiveControl));
  }
  if (!ctx.timers.empty()) {
    out.Raw(",\"timers\":[");
    for (size_t i = 0; i < ctx.timers.size(); ++i) {
      if (i) out.Raw(",");
      out.Raw("{\"name\":" + JsString(ctx.timers[i].first) +
              ",\"interval\":" + std::to_string(ctx.timers[i].second) + "}");
    }
    out.Raw("]");
  }
  out.Raw("}</script>\n</body></html>\n");
  session.PageSizeHint = out.Str().size();
  return std::move(out.Str());
}

std::string RenderMessagePage(const std::string& title, const std::string& text,
                              const std::string& linkUrl, const std::string& linkText) {
  HtmlWriter out;
  out.Raw("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>");
  out.Text(title);
  out.Raw("</title></head>\n<body style=\"font-family:sans-serif;margin:2em\">\n<h1>");
  out.Text(title);
  out.Raw("</h1>\n<p>");
  out.Text(text);
  out.Raw("</p>\n");
  if (!linkUrl.empty()) {
    out.Raw("<p><a");
    out.Attr("href", linkUrl);
    out.Raw(">");
    out.Text(linkText);
    out.Raw("</a></p>\n");
  }
  out.Raw("</body></html>\n");
  return std::move(out.Str());
}

const std::string& ClientScript() {
  static const std::string script = R"JS((function () {
  "use strict";
  var posting = false;
  function pageData() {
    var e = document.getElementById("MardData");
    if (!e) return {};
    try { return JSON.parse(e.textContent); } catch (x) { return {}; }
  }
  function form() { return document.getElementById("MardForm"); }
  var timers = [];
  // The address the answer's own form posts to: a sign-in gives the session
  // a new id, so the address this post went to may already be ended. A form
  // not parsed yet when the answer is written sets it itself (see below).
  function answerAddress(posted) {
    var g = form();
    return g && g.hasAttribute("data-inplace") ? g.action : posted;
  }
  // The answer to a post takes this document's place and the history entry
  // is moved to the session's address: no post is left in the history, so
  // Back and Reload never send one again, and Reload shows the session's
  // current page. A form that posts elsewhere is sent as usual.
  function postInPlace(f) {
    var data = new FormData(f), body = data;
    if ((f.getAttribute("enctype") || "").toLowerCase() !== "multipart/form-data") {
      body = new URLSearchParams();
      // Line ends go as a browser sends them in a form: CR LF.
      data.forEach(function (v, k) {
        body.append(k, typeof v === "string" ? v.replace(/\r\n|\r|\n/g, "\r\n") : v.name);
      });
    }
    window.fetch(f.action, { method: "POST", body: body, credentials: "same-origin", redirect: "manual" })
      .then(function (r) {
        // A session that ended is sent on by a redirect, which a post
        // in the usual way follows.
        if (r.type === "opaqueredirect") { f.submit(); return; }
        return r.text().then(function (html) {
          timers.forEach(function (t) { window.clearTimeout(t); });
          document.open();
          document.write(html);
          document.close();
          window.history.replaceState(null, "", answerAddress(r.url || f.action));
        });
      }, function () { f.submit(); });
  }
  // Posts the page with the event of one control (once: a second click waits).
  window.MardSubmit = function (name, argument, validate) {
    var f = form();
    if (!f || posting) return false;
    if (validate && f.reportValidity && !f.reportValidity()) return false;
    f.elements["__event"].value = name;
    f.elements["__eventarg"].value = argument === undefined ? "" : String(argument);
    posting = true;
    if (f.hasAttribute("data-inplace") && window.fetch && window.history.replaceState) postInPlace(f);
    else f.submit();
    return false;
  };
  // A click that may first ask its confirmation text.
  window.MardClick = function (element, argument) {
    var question = element.getAttribute("data-confirm");
    if (question && !window.confirm(question)) return false;
    // A part of a control (a navigator button, a grid link) names its control and argument.
    var name = element.getAttribute("data-event") || element.id;
    if (argument === undefined && element.hasAttribute("data-arg")) argument = element.getAttribute("data-arg");
    return window.MardSubmit(name, argument, element.getAttribute("data-validate") === "1");
  };
  // A link that opens its address in a window of the measures it gives;
  // when the browser blocks the window, the link is followed as usual.
  window.MardOpen = function (link) {
    var w = window.open(link.href, link.target, link.getAttribute("data-features") || "");
    return !w;
  };
  document.addEventListener("focusin", function (e) {
    var f = form();
    if (f && e.target && e.target.id && f.elements["__focus"]) f.elements["__focus"].value = e.target.id;
  });
  // A grid's cell shows one line: one that is cut shows its whole text as its title.
  document.addEventListener("mouseover", function (e) {
    var c = e.target && e.target.closest ? e.target.closest("td,th") : null;
    if (c && !c.title && c.scrollWidth > c.clientWidth) c.title = c.textContent;
  });
  window.addEventListener("load", function () {
    var d = pageData();
    (d.alerts || []).forEach(function (m) { window.alert(m); });
    if (d.errorWindow) {
      var w = window.open("", "_blank");
      if (w) {
        w.document.title = "Error";
        var p = w.document.createElement("pre");
        p.textContent = d.errorWindow;
        w.document.body.appendChild(p);
        // Shown in its window, so the page's copy goes.
        var shown = document.getElementById("MardError");
        if (shown) shown.parentNode.removeChild(shown);
      }
    }
    if (d.focus) {
      var el = document.getElementById(d.focus);
      // A control drawn around its field (a check box with its caption) gives the focus to the field.
      if (el && el.querySelector && !/^(INPUT|SELECT|TEXTAREA|BUTTON|A)$/.test(el.tagName))
        el = el.querySelector("input,select,textarea,button") || el;
      if (el && el.focus) el.focus();
    }
    (d.timers || []).forEach(function (t) {
      if (t.interval > 0) timers.push(window.setTimeout(function () { window.MardSubmit(t.name, ""); }, t.interval));
    });
  });
  // Reload asks for the session's address rather than the start page, which
  // would start a new session, or an address a sign-in has ended.
  document.addEventListener("DOMContentLoaded", function () {
    var f = form();
    if (f && f.hasAttribute("data-inplace") && window.history.replaceState && f.action !== window.location.href)
      window.history.replaceState(null, "", f.action);
  });
})();
)JS";
  return script;
}

}  // namespace mardelle
