#include "hosts/extension/extension_host.h"

#include <dlfcn.h>
#include <httplib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "web/listen_socket.h"

namespace mardelle {

struct ExtensionHost::Listener {
  httplib::Server server;
  std::thread thread;
};

namespace {

// Largest body the host accepts; the library applies its own, smaller limit.
constexpr size_t kHostPayloadLimit = 64 * 1024 * 1024;
// The part of a body handed over in the control block; the rest is read
// through ReadClient, as a server with a pre-read buffer does.
constexpr size_t kPreRead = 48 * 1024;
// Where the host keeps a multipart request's own content type.
const char* const kRawTypeHeader = "X-Mardelle-Multipart-Type";

// One request under way: what the callbacks reach through the connection handle.
struct Connection {
  const httplib::Request* req = nullptr;
  httplib::Response* res = nullptr;
  std::string method, query, path, contentType;
  size_t readPos = 0;
  bool headersSent = false;
  std::string responseType = "text/plain";
  std::string responseBody;
};

Connection& Of(ExtConnection c) { return *static_cast<Connection*>(c); }

std::string Variable(const Connection& c, const std::string& name) {
  if (name.rfind("HTTP_", 0) == 0) {
    // Every request header, named in capitals with "-" as "_"; the lines of
    // a header that came more than once joined by commas, as servers do.
    std::string joined = "\x01";
    for (const auto& [header, value] : c.req->headers) {
      std::string asVariable = "HTTP_";
      for (char ch : header) asVariable += ch == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (asVariable == name) joined = joined == "\x01" ? value : joined + "," + value;
    }
    return joined;
  }
  if (name == "REMOTE_ADDR") return c.req->remote_addr;
  if (name == "SERVER_PORT") return std::to_string(c.req->local_port);
  if (name == "HTTPS") return "off";
  if (name == "SCRIPT_NAME") return "";
  if (name == "REQUEST_METHOD") return c.method;
  if (name == "QUERY_STRING") return c.query;
  if (name == "PATH_INFO") return c.path;
  if (name == "CONTENT_TYPE") return c.contentType;
  if (name == "CONTENT_LENGTH") return std::to_string(c.req->body.size());
  return "\x01";  // unknown
}

ExtBool GetServerVariable(ExtConnection conn, char* name, void* buffer, ExtWord* size) {
  if (!name || !size) return 0;
  std::string v = Variable(Of(conn), name);
  if (v == "\x01") {
    *size = 0;
    return 0;
  }
  ExtWord need = static_cast<ExtWord>(v.size() + 1);
  if (!buffer || *size < need) {
    *size = need;
    return 0;
  }
  std::memcpy(buffer, v.c_str(), need);
  *size = need;
  return 1;
}

ExtBool WriteClient(ExtConnection conn, void* buffer, ExtWord* bytes, ExtWord) {
  if (!bytes || (!buffer && *bytes)) return 0;
  Connection& c = Of(conn);
  c.headersSent = true;  // a body without headers goes out as it is
  c.responseBody.append(static_cast<const char*>(buffer), *bytes);
  return 1;
}

ExtBool ReadClient(ExtConnection conn, void* buffer, ExtWord* size) {
  if (!size || !buffer) return 0;
  Connection& c = Of(conn);
  const std::string& body = c.req->body;
  size_t n = std::min<size_t>(*size, body.size() - c.readPos);
  std::memcpy(buffer, body.data() + c.readPos, n);
  c.readPos += n;
  *size = static_cast<ExtWord>(n);
  return 1;
}

ExtBool ServerSupportFunction(ExtConnection conn, ExtWord request, void* buffer, ExtWord*, ExtWord*) {
  Connection& c = Of(conn);
  if (request != kExtReqSendResponseHeaderEx || !buffer || c.headersSent) return 0;
  auto* info = static_cast<ExtensionSendHeaderInfo*>(buffer);
  std::string status(info->pszStatus ? info->pszStatus : "200 OK", info->pszStatus ? info->cchStatus : 6);
  c.res->status = std::atoi(status.c_str());
  if (c.res->status < 100 || c.res->status > 599) c.res->status = 500;
  std::string headers(info->pszHeader ? info->pszHeader : "", info->pszHeader ? info->cchHeader : 0);
  for (size_t pos = 0; pos < headers.size();) {
    size_t eol = headers.find("\r\n", pos);
    if (eol == std::string::npos) eol = headers.size();
    std::string line = headers.substr(pos, eol - pos);
    pos = eol + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon), value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    if (strcasecmp(name.c_str(), "Content-Type") == 0)
      c.responseType = value;
    else if (strcasecmp(name.c_str(), "Content-Length") != 0)
      c.res->headers.emplace(name, value);
  }
  c.headersSent = true;
  return 1;
}

}  // namespace

ExtensionHost::ExtensionHost(const std::string& libraryPath) {
  library_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) throw std::runtime_error(std::string("Cannot load the extension: ") + dlerror());
  getVersion_ = reinterpret_cast<GetExtensionVersionFunction>(dlsym(library_, "GetExtensionVersion"));
  proc_ = reinterpret_cast<HttpExtensionProcFunction>(dlsym(library_, "HttpExtensionProc"));
  terminate_ = reinterpret_cast<TerminateExtensionFunction>(dlsym(library_, "TerminateExtension"));
  if (!getVersion_ || !proc_ || !terminate_) {
    dlclose(library_);
    throw std::runtime_error("\"" + libraryPath + "\" is not an extension library");
  }
  ExtensionVersionInfo version{};
  started_ = getVersion_(&version) != 0;
}

ExtensionHost::~ExtensionHost() {
  Stop();
  terminate_(kExtTermMustUnload);
  dlclose(library_);
}

void ExtensionHost::Start(const std::string& address, int port) {
  listener_ = std::make_unique<Listener>();
  httplib::Server& svr = listener_->server;
  svr.set_payload_max_length(kHostPayloadLimit);
  // Headers and body leave in two writes: without this the body waits for
  // the client's delayed ACK.
  svr.set_tcp_nodelay(true);
  // cpp-httplib would take a multipart body apart itself; the extension must
  // see the bytes as sent, so the type is set aside before the body is read.
  svr.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    auto& headers = const_cast<httplib::Request&>(req).headers;
    headers.erase(kRawTypeHeader);  // never the client's
    if (auto it = headers.find("Content-Type"); it != headers.end() && strncasecmp(it->second.c_str(), "multipart/", 10) == 0) {
      headers.emplace(kRawTypeHeader, it->second);
      it->second = "application/octet-stream";
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    if (!started_) {
      res.status = 500;
      res.set_content("The extension did not start.", "text/plain");
      return;
    }
    Connection c;
    c.req = &req;
    c.res = &res;
    c.method = req.method;
    c.path = req.path;
    size_t q = req.target.find('?');
    if (q != std::string::npos) c.query = req.target.substr(q + 1);
    c.contentType = req.has_header(kRawTypeHeader) ? req.get_header_value(kRawTypeHeader)
                                                   : req.get_header_value("Content-Type");

    ExtensionControlBlock ecb{};
    ecb.cbSize = sizeof ecb;
    ecb.dwVersion = (kExtVersionMajor << 16) | kExtVersionMinor;
    ecb.ConnID = &c;
    ecb.dwHttpStatusCode = 200;
    ecb.lpszMethod = c.method.data();
    ecb.lpszQueryString = c.query.data();
    ecb.lpszPathInfo = c.path.data();
    ecb.lpszPathTranslated = c.path.data();
    ecb.cbTotalBytes = static_cast<ExtWord>(req.body.size());
    ecb.cbAvailable = static_cast<ExtWord>(std::min(req.body.size(), kPreRead));
    ecb.lpbData = reinterpret_cast<unsigned char*>(const_cast<char*>(req.body.data()));
    c.readPos = ecb.cbAvailable;
    ecb.lpszContentType = c.contentType.data();
    ecb.GetServerVariable = GetServerVariable;
    ecb.WriteClient = WriteClient;
    ecb.ReadClient = ReadClient;
    ecb.ServerSupportFunction = ServerSupportFunction;

    ExtWord result = proc_(&ecb);
    if (result == kExtStatusError && !c.headersSent) {
      res.status = 500;
      res.set_content("The extension failed.", "text/plain");
      return;
    }
    res.set_content(std::move(c.responseBody), c.responseType.c_str());
  };
  svr.Get(".*", handler);
  svr.Post(".*", handler);
  svr.Put(".*", handler);
  svr.Delete(".*", handler);
  svr.Options(".*", handler);
  svr.Patch(".*", handler);
  svr.set_socket_options(ExclusiveListenOptions);
  errno = 0;
  port_ = port == 0 ? svr.bind_to_any_port(address) : (svr.bind_to_port(address, port) ? port : -1);
  if (port_ < 0) {
    int error = errno;
    listener_.reset();
    throw std::runtime_error(ListenFailure(address, port, error));
  }
  listener_->thread = std::thread([l = listener_.get()] { l->server.listen_after_bind(); });
}

void ExtensionHost::Stop() {
  if (!listener_) return;
  listener_->server.stop();
  if (listener_->thread.joinable()) listener_->thread.join();
  listener_.reset();
}

}  // namespace mardelle
