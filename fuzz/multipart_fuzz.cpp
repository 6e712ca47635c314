// The multipart parser on arbitrary content types, bodies and limits.
// Input: a limits byte, the content type up to the first LF (or a boundary of
// our own when the limits byte says so), then the body.
// A refused body leaves the outputs as they were; an accepted one stays within
// its limits and, written out again, reads back to the same fields and files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "web/multipart.h"

using namespace mardelle;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "multipart_fuzz: %s\n", what);
  std::abort();
}

bool SameFiles(const std::vector<UploadedFile>& a, const std::vector<UploadedFile>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].fieldName != b[i].fieldName || a[i].fileName != b[i].fileName ||
        a[i].contentType != b[i].contentType || a[i].bytes != b[i].bytes)
      return false;
  return true;
}

// A parameter value that survives quoting: no quote ends it early and no line
// end splits the header.
bool Quotable(std::string_view s) { return s.find_first_of("\"\r\n") == std::string_view::npos; }

bool Plain(const std::string& s) {
  return s.find_first_of("\r\n") == std::string::npos && (s.empty() || (s.front() != ' ' && s.front() != '\t' &&
                                                                        s.back() != ' ' && s.back() != '\t'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t knobs = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string contentType;
  if (knobs & 0x80) {
    contentType = "multipart/form-data; boundary=fz";
  } else {
    size_t nl = rest.find('\n');
    contentType = std::string(rest.substr(0, nl));
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
  }
  MultipartLimits limits;
  if (knobs & 0x40) {
    limits.maxParts = knobs & 7;
    limits.maxBytes = ((knobs >> 3) & 7) * 16;
  }

  FormValues fields{{"kept", "before"}};
  std::vector<UploadedFile> files{{"kept", "a.txt", "text/plain", "x"}};
  const FormValues fieldsBefore = fields;
  const std::vector<UploadedFile> filesBefore = files;
  try {
    ParseMultipart(contentType, rest, fields, files, limits);
  } catch (const MultipartError&) {
    if (fields != fieldsBefore || !SameFiles(files, filesBefore)) Fail("a refused body changed the outputs");
    return 0;
  }
  if (!IsMultipartFormData(contentType)) Fail("parsed a body of another content type");
  // The field that was there before (the first "kept") goes.
  FormValues parsed;
  bool dropped = false;
  for (const auto& [k, v] : fields) {
    if (!dropped && k == "kept") {
      dropped = true;
      continue;
    }
    parsed.emplace(k, v);
  }
  fields = std::move(parsed);
  files.erase(files.begin());

  size_t bytes = 0;
  for (const auto& [k, v] : fields) bytes += v.size();
  for (const auto& f : files) bytes += f.bytes.size();
  if (fields.size() + files.size() > limits.maxParts || bytes > limits.maxBytes) Fail("a limit was passed");

  // Written out again with our own boundary, the parts read back the same
  // (when every name can be quoted and every type read back as sent).
  const std::string boundary = "x-fuzz-boundary-7f3a";
  std::string body;
  bool writable = true;
  auto part = [&](const std::string& disposition, const std::string& type, const std::string& content) {
    if (content.find("\r\n--" + boundary) != std::string::npos) writable = false;
    body += "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
    if (!type.empty()) body += "Content-Type: " + type + "\r\n";
    body += "\r\n" + content + "\r\n";
  };
  for (const auto& [k, v] : fields) {
    writable = writable && Quotable(k);
    part("form-data; name=\"" + std::string(k) + "\"", "", std::string(v));
  }
  for (const auto& f : files) {
    writable = writable && Quotable(f.fieldName) && Quotable(f.fileName) && Plain(f.contentType);
    part("form-data; name=\"" + f.fieldName + "\"; filename=\"" + f.fileName + "\"", f.contentType, f.bytes);
  }
  body += "--" + boundary + "--\r\n";
  if (!writable) return 0;

  FormValues fields2;
  std::vector<UploadedFile> files2;
  try {
    ParseMultipart("multipart/form-data; boundary=\"" + boundary + "\"", body, fields2, files2);
  } catch (const MultipartError& e) {
    std::fprintf(stderr, "multipart_fuzz: %s\n", e.what());
    Fail("our own writing of an accepted body was refused");
  }
  if (fields2 != fields || !SameFiles(files2, files)) Fail("the parts read back differently");
  return 0;
}
