#pragma once
// Pictures held in a database field, made ready for a browser.
#include <optional>
#include <string>
#include <string_view>

namespace mardelle {

// "image/png", "image/jpeg" or "image/gif" for bytes a browser shows as they
// are, "image/bmp" for a stored bitmap, "" for anything else.
std::string PictureType(std::string_view bytes);

// An uncompressed bitmap (1, 4, 8, 16, 24 or 32 bits a pixel; optionally
// behind the 8-byte graphic header some programs store before it) as JPEG;
// nullopt for bytes that are no such bitmap.
std::optional<std::string> BitmapToJpeg(std::string_view bytes, int quality = 90);

// The picture of a field as (content type, bytes) to send: PNG, JPEG and GIF
// as they are, a bitmap converted to JPEG; nullopt for anything else.
std::optional<std::pair<std::string, std::string>> PictureForBrowser(std::string_view bytes);

}  // namespace mardelle
