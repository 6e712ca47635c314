#pragma once
// A host-neutral HTTP request and response: every host translates its
// server's request into a WebRequest and writes the WebResponse back.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mardelle {

using FormValues = std::multimap<std::string, std::string>;

// One file of a multipart/form-data post, as the browser sent it.
struct UploadedFile {
  std::string fieldName;
  std::string fileName;  // the browser's name, unchecked
  std::string contentType;
  std::string bytes;
};

struct WebRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query, and without the prefix
  // The address the application is served under when a web server serves it
  // below its root ("/app" for a <Location /app>); "" at the root. Every
  // address the answer names starts with it.
  std::string prefix;
  std::string query;   // after "?", undecoded
  std::string contentType;
  std::string body;
  std::string cookieHeader;
  std::string clientAddress;
  int port = 0;  // the server's port the request came to; 0: not known
  bool secure = false;
  // A multipart/form-data post, parsed by the host: its plain fields and files.
  FormValues multipartFields;
  std::vector<UploadedFile> files;
};

struct WebResponse {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  void Redirect(const std::string& location) {
    status = 302;
    headers.emplace_back("Location", location);
  }
};

// Decodes "a=1&b=x+y" pairs into values (later values keep their order).
void ParseUrlEncoded(std::string_view text, FormValues& out);
// The value of one cookie from a Cookie header, or "".
std::string CookieValue(std::string_view header, std::string_view name);
// The first value for name, or "".
std::string FirstValue(const FormValues& values, const std::string& name);
// The reason phrase of an HTTP status code for a status line; a code without
// a phrase of its own gets its class's ("Client Error", "Server Error", ...).
const char* ReasonPhrase(int status);

}  // namespace mardelle
