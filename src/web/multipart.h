#pragma once
// The one multipart/form-data parser of the hosts whose server hands over the
// raw body (the Apache module and the extension library).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "web/request.h"

namespace mardelle {

// A body that is not well-formed multipart/form-data, or is over a limit.
class MultipartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MultipartLimits {
  size_t maxBytes = 16 * 1024 * 1024;  // all part contents together
  size_t maxParts = 1000;
};

// True for a "multipart/form-data" content type, whatever its parameters.
bool IsMultipartFormData(std::string_view contentType);

// Splits body into its plain fields and its files (parts that carry a file
// name, even an empty one). Throws MultipartError and leaves the outputs
// untouched when the body is malformed, truncated or over a limit.
void ParseMultipart(std::string_view contentType, std::string_view body, FormValues& fields,
                    std::vector<UploadedFile>& files, const MultipartLimits& limits = {});

// Fills request.multipartFields and request.files when its body is
// multipart/form-data; other requests are left alone.
void ParseMultipartRequest(WebRequest& request, const MultipartLimits& limits = {});

}  // namespace mardelle
