// mardelle-designer: the designer program.
#include <QApplication>

#include "designer/app/inspector_link.h"
#include "designer/app/main_window.h"
#include "designer/app/preview_wiring.h"
#include "designer/app/qt_user_prompts.h"
#include "designer/app/url_opener.h"
#include "runtime/host_mode.h"

int main(int argc, char** argv) {
  using namespace mardelle;
  using namespace mardelle::designer;
  ServerHostMode = 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Mardelle");

  QtUserPrompts prompts;
  DesktopUrlOpener urls;
  const QByteArray appDir = QCoreApplication::applicationDirPath().toUtf8();
  MainWindow window(prompts, urls, std::string(appDir.constData(), static_cast<size_t>(appDir.size())));
  prompts.SetParent(&window);
  // The object inspector beside the window, freed with it.
  auto* inspector = new InspectorLink(window, prompts);
  inspector->Attach(window.Editing());
  PreviewWiring preview(window, prompts, urls);
  // Asked once the first show has opened the default page.
  window.SetStartPrompt([&preview] { preview.OfferStart(); });
  window.show();
  return QApplication::exec();
}
