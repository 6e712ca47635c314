#pragma once
// The designer's hold on its in-process preview server, as the main window
// needs it: whether it runs, and stopping it (its threads joined) on close.
namespace mardelle {

class PreviewServerControl {
 public:
  virtual ~PreviewServerControl() = default;
  virtual bool IsRunning() const = 0;
  // Stops the server and returns once its threads have ended.
  virtual void Stop() = 0;
};

}  // namespace mardelle
