// Test-only server modules: the real entries' layers with a probe control on
// every page that reports what a post brought it as alerts, so a test outside
// the server process can see it.
#include <cstdio>

#include "hosts/module_entry.h"
#include "runtime/session_page_form.h"
#include "web/app_form.h"
#include "web/application.h"
#include "web/control.h"
#ifdef PROBE_APACHE
#include "hosts/apache/apache_host.h"
#else
#include "hosts/extension/extension_layer.h"
#endif

namespace mardelle {
namespace {

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

class ProbeControl : public TIWControl {
 public:
  using TIWControl::TIWControl;
  bool IsEditable() const override { return true; }
  void ApplyPostedValues(const FormValues& v) override {
    if (auto it = v.find(Name()); it != v.end()) CurrentSession()->ShowMessage("value=" + it->second);
  }
  void ApplyUploadedFiles(const std::vector<UploadedFile>& files) override {
    for (const auto& f : files) {
      char hash[17];
      std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(f.bytes)));
      CurrentSession()->ShowMessage("file=" + f.fieldName + "|" + f.fileName + "|" + f.contentType + "|" +
                                    std::to_string(f.bytes.size()) + "|" + hash);
    }
  }
};

std::unique_ptr<TIWAppForm> ProbeForm(TIWApplication& s) {
  auto form = CreateSessionPageForm(s);
  auto create = form->OnCreate;
  form->OnCreate = [create](TIWAppForm& f) {
    if (create) create(f);
    auto* probe = new ProbeControl(&f);
    probe->SetName("Probe1");
    probe->SetParent(&f);
  };
  return form;
}

__attribute__((constructor)) void LoadProbe() {
#ifdef PROBE_APACHE
  SetModuleRunMode(2);
  StartApacheModule(ProbeForm, ModuleControllerFactory());
#else
  SetModuleRunMode(1);
  StartExtension(ProbeForm, ModuleControllerFactory());
#endif
}

}  // namespace
}  // namespace mardelle
