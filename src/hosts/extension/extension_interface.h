#pragma once
// The extension interface between a web server and an extension library,
// declared here from its public description: a library exports
// GetExtensionVersion, HttpExtensionProc and TerminateExtension; the server
// passes one control block per request, whose callbacks read the request
// body, write the response and answer server variables. On this platform its
// 32-bit words are uint32_t and a connection is a pointer-sized handle.
#include <cstdint>

extern "C" {

using ExtWord = uint32_t;
using ExtBool = int32_t;
using ExtConnection = void*;

// Results of HttpExtensionProc.
constexpr ExtWord kExtStatusSuccess = 1;
constexpr ExtWord kExtStatusSuccessAndKeepConn = 2;
constexpr ExtWord kExtStatusPending = 3;
constexpr ExtWord kExtStatusError = 4;

// ServerSupportFunction requests.
constexpr ExtWord kExtReqSendResponseHeaderEx = 1016;

// WriteClient flags.
constexpr ExtWord kExtIoSync = 1;

// TerminateExtension flags.
constexpr ExtWord kExtTermMustUnload = 1;
constexpr ExtWord kExtTermAdvisoryUnload = 2;

// The interface version a library announces: major in the high 16 bits.
constexpr ExtWord kExtVersionMajor = 8;
constexpr ExtWord kExtVersionMinor = 0;
constexpr int kExtMaxDescription = 256;
constexpr int kExtLogDataLength = 80;

struct ExtensionVersionInfo {
  ExtWord dwExtensionVersion;
  char lpszExtensionDesc[kExtMaxDescription];
};

struct ExtensionControlBlock {
  ExtWord cbSize;            // of this structure
  ExtWord dwVersion;         // of the interface the server speaks
  ExtConnection ConnID;      // the server's handle of the request
  ExtWord dwHttpStatusCode;  // set by the extension
  char lpszLogData[kExtLogDataLength];
  char* lpszMethod;
  char* lpszQueryString;
  char* lpszPathInfo;        // the address below the extension's own
  char* lpszPathTranslated;
  ExtWord cbTotalBytes;      // of the body
  ExtWord cbAvailable;       // already in lpbData
  unsigned char* lpbData;
  char* lpszContentType;

  // Copies a variable (with its NUL) into buffer; when it does not fit,
  // returns false and sets *size to what it needs.
  ExtBool (*GetServerVariable)(ExtConnection conn, char* name, void* buffer, ExtWord* size);
  ExtBool (*WriteClient)(ExtConnection conn, void* buffer, ExtWord* bytes, ExtWord flags);
  // Reads up to *size more body bytes; *size becomes the count read (0 at the end).
  ExtBool (*ReadClient)(ExtConnection conn, void* buffer, ExtWord* size);
  ExtBool (*ServerSupportFunction)(ExtConnection conn, ExtWord request, void* buffer, ExtWord* size,
                                   ExtWord* dataType);
};

// The buffer of kExtReqSendResponseHeaderEx: a status such as "200 OK" and
// header lines each ending in CR LF, followed by an empty line.
struct ExtensionSendHeaderInfo {
  const char* pszStatus;
  const char* pszHeader;
  ExtWord cchStatus;
  ExtWord cchHeader;
  ExtBool fKeepConn;
};

using GetExtensionVersionFunction = ExtBool (*)(ExtensionVersionInfo* version);
using HttpExtensionProcFunction = ExtWord (*)(ExtensionControlBlock* ecb);
using TerminateExtensionFunction = ExtBool (*)(ExtWord flags);

}  // extern "C"
