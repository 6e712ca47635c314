#include "web/multipart.h"

#include <strings.h>

#include <optional>

#include "core/component.h"
#include "core/text_lines.h"

namespace mardelle {

namespace {

// The parameters of a header value such as `form-data; name="a"; filename="b"`,
// in order; the value before the first ";" is returned as "".
std::vector<std::pair<std::string, std::string>> HeaderParams(std::string_view v) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = v.find(';');
  out.emplace_back("", std::string(Trim(v.substr(0, pos))));
  while (pos != std::string_view::npos && pos < v.size()) {
    ++pos;
    while (pos < v.size() && (v[pos] == ' ' || v[pos] == '\t')) ++pos;
    size_t eq = v.find_first_of("=;", pos);
    if (eq == std::string_view::npos || v[eq] == ';') {
      // A bare token without a value.
      pos = eq;
      continue;
    }
    std::string key(Trim(v.substr(pos, eq - pos)));
    pos = eq + 1;
    std::string value;
    if (pos < v.size() && v[pos] == '"') {
      // Browsers percent-encode quotes in names, so the next quote ends the
      // string; backslashes stay as sent (some browsers send whole client paths).
      size_t close = v.find('"', pos + 1);
      if (close == std::string_view::npos) throw MultipartError("Unterminated quoted parameter");
      value = std::string(v.substr(pos + 1, close - pos - 1));
      pos = v.find(';', close + 1);
    } else {
      size_t semi = v.find(';', pos);
      value = std::string(Trim(v.substr(pos, semi == std::string_view::npos ? std::string_view::npos : semi - pos)));
      pos = semi;
    }
    out.emplace_back(std::move(key), std::move(value));
  }
  return out;
}

std::optional<std::string> Param(const std::vector<std::pair<std::string, std::string>>& params,
                                 std::string_view name) {
  for (size_t i = 1; i < params.size(); ++i)
    if (SameTextNoCase(params[i].first, std::string(name))) return params[i].second;
  return std::nullopt;
}

std::string Boundary(std::string_view contentType) {
  auto params = HeaderParams(contentType);
  if (!SameTextNoCase(params[0].second, "multipart/form-data")) throw MultipartError("Not multipart/form-data");
  auto b = Param(params, "boundary");
  if (!b || b->empty() || b->size() > 70) throw MultipartError("Missing or invalid multipart boundary");
  return *b;
}

}  // namespace

bool IsMultipartFormData(std::string_view contentType) {
  // Asked of every post: compared where it stands, nothing copied.
  constexpr std::string_view kType = "multipart/form-data";
  const std::string_view type = Trim(contentType.substr(0, contentType.find(';')));
  return type.size() == kType.size() && strncasecmp(type.data(), kType.data(), kType.size()) == 0;
}

void ParseMultipart(std::string_view contentType, std::string_view body, FormValues& fields,
                    std::vector<UploadedFile>& files, const MultipartLimits& limits) {
  const std::string delimiter = "--" + Boundary(contentType);
  const std::string nextDelimiter = "\r\n" + delimiter;

  FormValues newFields;
  std::vector<UploadedFile> newFiles;
  size_t contentBytes = 0, parts = 0;

  // The first delimiter opens the body or follows a preamble line.
  size_t pos;
  if (body.substr(0, delimiter.size()) == delimiter) {
    pos = delimiter.size();
  } else {
    size_t at = body.find(nextDelimiter);
    if (at == std::string_view::npos) throw MultipartError("No multipart boundary in the body");
    pos = at + nextDelimiter.size();
  }
  for (;;) {
    // After a delimiter: "--" closes the body, else padding and CR LF open a part.
    if (body.substr(pos, 2) == "--") break;
    while (pos < body.size() && (body[pos] == ' ' || body[pos] == '\t')) ++pos;
    if (body.substr(pos, 2) != "\r\n") throw MultipartError("Malformed multipart delimiter");
    pos += 2;
    if (++parts > limits.maxParts) throw MultipartError("Too many multipart parts");

    size_t headerEnd;
    if (body.substr(pos, 2) == "\r\n") {
      headerEnd = pos;  // a part without headers
    } else {
      headerEnd = body.find("\r\n\r\n", pos);
      if (headerEnd == std::string_view::npos) throw MultipartError("Truncated multipart headers");
      headerEnd += 2;
    }
    std::optional<std::string> name, fileName;
    std::string partType;
    for (size_t line = pos; line < headerEnd;) {
      size_t eol = body.find("\r\n", line);
      std::string_view h = body.substr(line, eol - line);
      line = eol + 2;
      size_t colon = h.find(':');
      if (colon == std::string_view::npos) throw MultipartError("Malformed multipart header");
      std::string key(Trim(h.substr(0, colon)));
      std::string_view value = Trim(h.substr(colon + 1));
      if (SameTextNoCase(key, "Content-Disposition")) {
        auto params = HeaderParams(value);
        if (!SameTextNoCase(params[0].second, "form-data")) throw MultipartError("Part is not form-data");
        name = Param(params, "name");
        fileName = Param(params, "filename");
      } else if (SameTextNoCase(key, "Content-Type")) {
        partType = std::string(value);
      }
    }
    if (!name) throw MultipartError("Multipart part without a name");

    size_t contentStart = headerEnd + 2;
    size_t contentEnd = body.find(nextDelimiter, contentStart);
    if (contentEnd == std::string_view::npos) throw MultipartError("Truncated multipart body");
    contentBytes += contentEnd - contentStart;
    if (contentBytes > limits.maxBytes) throw MultipartError("Multipart body over its size limit");
    std::string content(body.substr(contentStart, contentEnd - contentStart));
    if (fileName)
      newFiles.push_back({*name, *fileName, partType, std::move(content)});
    else
      newFields.emplace(*name, std::move(content));
    pos = contentEnd + nextDelimiter.size();
  }
  fields.insert(newFields.begin(), newFields.end());
  for (auto& f : newFiles) files.push_back(std::move(f));
}

void ParseMultipartRequest(WebRequest& request, const MultipartLimits& limits) {
  if (request.method != "POST" || !IsMultipartFormData(request.contentType)) return;
  ParseMultipart(request.contentType, request.body, request.multipartFields, request.files, limits);
}

}  // namespace mardelle
